#pragma once

#include <forms/ModalDialog.h>

#include <QRect>
#include <QString>

#include <functional>

class QAction;
class QPushButton;

// A dialog of the main window's that one of its commands shows modally: the command's
// control is disabled while it is shown, and every way of closing it (its
// buttons, the close box, Alt+F4) passes through FormClose, which enables the
// control again. Escape does nothing, as in every ModalDialog.
class CommandDialog : public ModalDialog {
    Q_OBJECT

public:
    void showFor(QWidget* control);
    void showFor(QAction* control);

    void FormClose();

protected:
    explicit CommandDialog(QWidget* mainWindow);

    // Enables the control of the command that showed the dialog.
    void enableCommand();
    // A button with its picture that is never the dialog's default button.
    QPushButton* addButton(const char* name, const QString& caption, const QString& picture, const QRect& geometry);

    void closeEvent(QCloseEvent* event) override;

private:
    void showModally(std::function<void(bool)> setCommandEnabled);

    std::function<void(bool)> m_setCommandEnabled;
};
