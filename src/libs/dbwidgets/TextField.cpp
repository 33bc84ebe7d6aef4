/*
 * Helpers that tell what a change of focus means, whether a key would alter the text, and that
 * hold back mouse clicks for a while. The focus test compares the enclosing windows of two
 * widgets. Clicks are held back by an event filter on the whole application, which lasts as long
 * as its ClickDrop object.
 */
#include "TextField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>

namespace dbwidgets {

namespace {

const QWidget* windowOf(const QWidget* widget)
{
    // isWindow() is false for a child window inside an MDI area, so it is tested for separately;
    // otherwise two children of one main window would count as the same window.
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at->isWindow() || qobject_cast<const QMdiSubWindow*>(at))
            return at;
    return nullptr;
}

// Stops every press and release of the mouse before it reaches a control.
class MouseButtonFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

bool lendsTheFocus(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason
        || reason == Qt::MenuBarFocusReason;
}

bool staysInItsWindow(const QWidget& from, const QWidget* to)
{
    return to && windowOf(to) == windowOf(&from);
}

ClickDrop::ClickDrop()
    : m_filter(std::make_unique<MouseButtonFilter>())
{
    qApp->installEventFilter(m_filter.get());
}

// Destroying the filter object also takes it off the application, so no explicit removal is
// needed.
ClickDrop::~ClickDrop() = default;

bool changesText(const QKeyEvent& event)
{
    for (const QKeySequence::StandardKey key :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Delete, QKeySequence::Backspace,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::DeleteCompleteLine})
        if (event.matches(key))
            return true;
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
        return true;
    const QString text = event.text();
    // Enter and Tab carry text too, but control characters are not printable.
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace dbwidgets
