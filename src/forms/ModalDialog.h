#pragma once

#include <QDialog>

// A dialog that the program shows modally: a window of the main window's,
// kept in front of it and destroyed with it. That it never stays minimised
// is the application's ModalWindowGuard's job, as for every modal window.
class ModalDialog : public QDialog {
    Q_OBJECT

public:
    ModalDialog(QWidget* mainWindow, Qt::WindowFlags flags);
};
