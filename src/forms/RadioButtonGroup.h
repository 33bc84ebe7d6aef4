#pragma once

#include <QObject>

#include <initializer_list>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QRadioButton;

namespace forms {

// Radio buttons that form one group as the windows' own groups do: selecting
// one clears the others, only the selected one is a tab stop, and the arrow
// keys move the focus and the selection among them in the order given (their
// tab order), not by their places on screen: Right and Down forward, Left
// and Up backward, wrapping. `selected` tells of every button that becomes
// selected, by mouse or by keyboard; a click on the selected one is no news.
class RadioButtonGroup : public QObject {
    Q_OBJECT

public:
    RadioButtonGroup(std::initializer_list<QRadioButton*> tabOrder, QObject* parent);

Q_SIGNALS:
    void selected(QRadioButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggled(QAbstractButton* button, bool checked);
    void updateTabStops();
    void step(QRadioButton* from, int by);

    std::vector<QRadioButton*> m_buttons;
    QButtonGroup* m_group;
};

} // namespace forms
