#pragma once

#include <QDialog>

// A dialog that the program shows modally: a window of the main window's,
// kept in front of it and destroyed with it, that never stays minimised.
// Some window managers offer to minimise any dialog whatever its hints; a
// minimised modal dialog would leave the program taking no input, so it
// comes back at once, raised and active.
class ModalDialog : public QDialog {
    Q_OBJECT

public:
    ModalDialog(QWidget* mainWindow, Qt::WindowFlags flags);

protected:
    void changeEvent(QEvent* event) override;

private:
    void comeBack();
};
