/*
 * Merges repeated markStale() calls into one refresh, run by flush() or, at the latest, by a
 * single posted event.
 */
#include "PendingRefresh.h"

#include <QCoreApplication>
#include <QEvent>

namespace dbwidgets {

namespace {

const QEvent::Type flushEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

PendingRefresh::PendingRefresh(QObject* control, std::function<void()> refresh)
    : QObject(control)
    , m_refresh(std::move(refresh))
{
}

void PendingRefresh::markStale()
{
    m_stale = true;
    // After an early flush the event is still on its way, and later news reuses it.
    if (m_posted)
        return;
    m_posted = true;
    QCoreApplication::postEvent(this, new QEvent(flushEvent));
}

void PendingRefresh::flush()
{
    if (!m_stale)
        return;
    // Cleared first, so news arriving during the refresh counts as new.
    m_stale = false;
    m_refresh();
}

bool PendingRefresh::event(QEvent* event)
{
    if (event->type() != flushEvent)
        return QObject::event(event);
    m_posted = false;
    flush();
    return true;
}

} // namespace dbwidgets
