#pragma once

#include <QDialog>

// A dialog that the program shows modally: a window of the main window's,
// kept in front of it and destroyed with it. That it never stays minimised
// is the application's ModalWindowGuard's job, as for every modal window.
// None of the program's dialogs has a cancel button, so Escape does nothing
// (the platform would otherwise hide the dialog without closing it).
class ModalDialog : public QDialog {
    Q_OBJECT

public:
    ModalDialog(QWidget* mainWindow, Qt::WindowFlags flags);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
