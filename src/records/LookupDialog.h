#pragma once

#include <QDialog>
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
// and Escape do nothing, and there is no other way to close it.
class LookupDialog : public QDialog {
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
    explicit LookupDialog(const Settings& settings);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Settings m_settings;
};
