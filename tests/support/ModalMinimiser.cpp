/*
 * An event filter on the application catches the first modal window shown, and a zero timer puts
 * off the work until that window's loop runs. The timer then applies the given window states,
 * waits for the window to return in front, records its condition as text and hands it to the
 * answer.
 */
#include "ModalMinimiser.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace testsupport {

ModalMinimiser::ModalMinimiser(Qt::WindowStates states, Answer answer)
    : m_states(states)
    , m_answer(std::move(answer))
{
    qApp->installEventFilter(this);
}

ModalMinimiser::~ModalMinimiser()
{
    qApp->removeEventFilter(this);
}

bool ModalMinimiser::eventFilter(QObject* watched, QEvent* event)
{
    // Noted as the event passes, because a window that came back no longer shows that it was ever
    // minimised.
    if (event->type() == QEvent::WindowStateChange && watched == m_window && m_window->isMinimized())
        m_wentMinimised = true;
    // While m_window is set, later modal windows are left alone. The pointer clears itself if the
    // window is destroyed, which the timer checks.
    if (event->type() == QEvent::Show && !m_window && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->isModal()) {
            m_window = window;
            // Once the window's own event loop runs.
            QTimer::singleShot(0, this, [this] {
                if (m_window)
                    minimise(m_window);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void ModalMinimiser::minimise(QWidget* window)
{
    if (QTest::qWaitForWindowActive(window)) {
        window->windowHandle()->setWindowStates(m_states);
        const auto cameBack = [window] {
            return !window->windowHandle()->windowStates().testFlag(Qt::WindowMinimized)
                && QApplication::activeWindow() == window;
        };
        if (!QTest::qWaitFor(cameBack, 2000))
            qWarning("The minimised window did not come back in front");
    }
    m_seen = QStringLiteral("went minimised %1, visible %2, minimised %3, active %4, modal %5")
                 .arg(m_wentMinimised)
                 .arg(window->isVisible())
                 .arg(window->isMinimized())
                 .arg(QApplication::activeWindow() == window)
                 .arg(QApplication::activeModalWidget() == window);
    // Answered whatever came of it, so the window's event loop ends.
    m_answer(window);
}

} // namespace testsupport
