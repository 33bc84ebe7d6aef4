#include "ModalDialog.h"

ModalDialog::ModalDialog(QWidget* mainWindow, Qt::WindowFlags flags)
    : QDialog(mainWindow, flags)
{
}
