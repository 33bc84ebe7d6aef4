/*
 * Accepts Escape before QDialog can turn it into a reject; other keys keep QDialog's handling.
 */
#include "ModalDialog.h"

#include <QKeyEvent>

ModalDialog::ModalDialog(QWidget* mainWindow, Qt::WindowFlags flags)
    : QDialog(mainWindow, flags)
{
}

void ModalDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
