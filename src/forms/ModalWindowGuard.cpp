/*
 * Watches all events of the application and undoes minimising in two steps: eventFilter notices
 * the state change and queues comeBack, which restores the window from the event loop.
 */
#include "ModalWindowGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

ModalWindowGuard::ModalWindowGuard()
{
    // The application object must exist before the guard and outlive it.
    QCoreApplication::instance()->installEventFilter(this);
}

ModalWindowGuard::~ModalWindowGuard()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ModalWindowGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        // Once the window system has finished minimising it.
        if (window->isWindow() && window->isModal() && window->isMinimized())
            QMetaObject::invokeMethod(window, [window] { comeBack(window); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ModalWindowGuard::comeBack(QWidget* window)
{
    // The call was queued, so the window may have been closed or restored in the meantime.
    if (!window->isVisible() || !window->isModal() || !window->isMinimized())
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}
