#include "ModalDialog.h"

#include <QEvent>

ModalDialog::ModalDialog(QWidget* mainWindow, Qt::WindowFlags flags)
    : QDialog(mainWindow, flags)
{
}

void ModalDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Once the window system has finished minimising it.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QMetaObject::invokeMethod(this, &ModalDialog::comeBack, Qt::QueuedConnection);
}

void ModalDialog::comeBack()
{
    if (!isVisible() || !isMinimized())
        return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}
