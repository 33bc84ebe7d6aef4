#pragma once

#include <forms/ModalDialog.h>

#include <QString>

namespace dataset {
class Table;
}
namespace dbwidgets {
class ComboEdit;
}

// The design the four look-up dialogs share: one edit box with a button.
// The button (or Alt+Down) switches the dialog's table to its index, moves
// the table to the first record whose key is equal to or greater than the
// text, and closes the dialog; the text stays for the next showing. Enter
// and Escape do nothing. A close request of the window system (its close
// box, Alt+F4) closes it as Cancel without searching, so that a search that
// keeps failing never holds the program.
class LookupDialog : public ModalDialog {
    Q_OBJECT

public:
    struct Settings {
        const char* name;
        QString caption;
        dataset::Table& (*table)(); // found when searching: the data module comes after the dialogs
        QString indexName;
    };

    dbwidgets::ComboEdit* ComboEdit1;

    void ComboEdit1ButtonClick();

protected:
    LookupDialog(const Settings& settings, QWidget* mainWindow);

    void keyPressEvent(QKeyEvent* event) override;

private:
    Settings m_settings;
};
