#pragma once

#include <dataset/DataSource.h>

#include <QFlags>
#include <QPointer>
#include <QWidget>

#include <map>

class QAbstractButton;

namespace dbwidgets {

// A row of buttons that move through, edit, post, cancel and delete the
// records of a data source's table. The buttons are enabled by the table's
// state and never take the focus. `clicked` follows a button's action when
// it completed, and a delete question answered Cancel; an action that failed
// or was refused emits nothing.
class DBNavigator : public QWidget {
    Q_OBJECT

public:
    enum Button {
        First = 0x001,
        Prior = 0x002,
        Next = 0x004,
        Last = 0x008,
        Insert = 0x010,
        Delete = 0x020,
        Edit = 0x040,
        Post = 0x080,
        Cancel = 0x100,
    };
    Q_ENUM(Button)
    Q_DECLARE_FLAGS(Buttons, Button)
    Q_FLAG(Buttons)

    explicit DBNavigator(QWidget* parent = nullptr);

    dataset::DataSource* dataSource() const { return m_source; }
    void setDataSource(dataset::DataSource* source);

    Buttons visibleButtons() const { return m_visible; }
    void setVisibleButtons(Buttons buttons);
    // Whether Delete asks "Delete record?" first; on by default.
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }

    QAbstractButton* button(Button kind) const;

Q_SIGNALS:
    void clicked(dbwidgets::DBNavigator::Button button);

private:
    void press(Button kind);
    // Carries out the button's action; a declined delete does nothing.
    void act(Button kind);
    bool userConfirmsDelete();
    void updateButtons();

    QPointer<dataset::DataSource> m_source;
    std::map<Button, QAbstractButton*> m_buttons;
    Buttons m_visible;
    bool m_confirmDelete = true;
};

} // namespace dbwidgets

Q_DECLARE_OPERATORS_FOR_FLAGS(dbwidgets::DBNavigator::Buttons)
