#pragma once

#include <QIcon>
#include <QLineEdit>

class QToolButton;

namespace dbwidgets {

// A line edit with a button at its right end. A click of the button and
// Alt+Down in the box emit `buttonClicked`; Enter in the box does nothing and
// goes no further (no default button, no dialog). The box's tooltip is its
// hint; the button has its own.
class ComboEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit ComboEdit(QWidget* parent = nullptr);

    QIcon glyph() const;
    void setGlyph(const QIcon& glyph);
    QString buttonHint() const;
    void setButtonHint(const QString& hint);

    QToolButton* button() const { return m_button; }

Q_SIGNALS:
    void buttonClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButton();

    QToolButton* m_button;
};

} // namespace dbwidgets
