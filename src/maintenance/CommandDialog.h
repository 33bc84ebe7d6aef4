#pragma once

#include <QDialog>

#include <functional>

class QAction;

// A dialog that a command of the main window shows modally: the command's
// control is disabled while it is shown, and every way of closing it (its
// buttons, the close box, Alt+F4) passes through FormClose, which enables the
// control again. Escape does nothing: no button is the cancel button.
class CommandDialog : public QDialog {
    Q_OBJECT

public:
    void showFor(QWidget* control);
    void showFor(QAction* control);

    void FormClose();

protected:
    explicit CommandDialog(QWidget* parent);

    // Enables the control of the command that showed the dialog.
    void enableCommand();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showModally(std::function<void(bool)> setCommandEnabled);

    std::function<void(bool)> m_setCommandEnabled;
};
