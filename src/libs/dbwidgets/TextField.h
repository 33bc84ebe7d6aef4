#pragma once

#include "FieldLink.h"
#include "PendingRefresh.h"

#include <dataset/Errors.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include <memory>

namespace dbwidgets {

// Whether a key pressed in a text control would change its text.
bool changesText(const QKeyEvent& event);

// Whether a control leaving the focus for this reason only lends it for a
// while: to a menu, the menu bar, a dialog or another window.
bool lendsTheFocus(Qt::FocusReason reason);

// Whether the focus went from `from` to another control of the same window:
// its MDI child window, or else its top-level window.
bool staysInItsWindow(const QWidget& from, const QWidget* to);

// While it lives, no press or release of the mouse reaches a control: the
// click under way does nothing.
class ClickDrop {
public:
    ClickDrop();
    ~ClickDrop();
    ClickDrop(const ClickDrop&) = delete;
    ClickDrop& operator=(const ClickDrop&) = delete;

private:
    std::unique_ptr<QObject> m_filter;
};

// What the data-aware text controls do alike, whatever Qt edit they are
// made of: entering shows the field's edit text, leaving for another control
// of the same window writes what was typed, Escape takes the field's value
// back, and typing into a browsed table starts an edit where the data source
// allows it and is refused otherwise. A text that the field refuses keeps
// the focus: the error is shown once, the focus comes back with the text
// selected, and the click that moved it is dropped. Going to another window,
// a dialog or a menu neither writes nor holds: the text waits for the
// user's return, or for the post. Leaving for good, as its window closes,
// writes it. The text is taken afresh when the control next paints, takes an
// event or is read, or the event loop turns, not on every step of a walk
// over the table. `Control` gives refresh(), write() and isModified().
template <typename Edit, typename Control>
class TextField : public Edit {
public:
    dataset::DataSource* dataSource() const { return m_link->dataSource(); }
    void setDataSource(dataset::DataSource* source)
    {
        m_link->setDataSource(source);
        upToDate();
    }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString& name)
    {
        m_link->setFieldName(name);
        upToDate();
    }

    bool isReadOnly() const
    {
        upToDate();
        return Edit::isReadOnly();
    }

protected:
    // The control shows the field afresh on every change of it, and writes
    // what it holds when the table posts.
    explicit TextField(QWidget* parent)
        : Edit(parent)
        , m_link(new FieldLink(this))
    {
        m_pending = new PendingRefresh(this, [this] { control().refresh(); });
        QObject::connect(m_link, &FieldLink::changed, m_pending, &PendingRefresh::markStale);
        m_link->setWriter([this] {
            upToDate();
            control().write();
        });
    }

    FieldLink& link() const { return *m_link; }

    // Shows the field as it now stands, if news of it came since.
    void upToDate() const
    {
        if (m_pending) // events come while the control is being made
            m_pending->flush();
    }

    bool event(QEvent* event) override
    {
        upToDate();
        return Edit::event(event);
    }

    bool focused() const { return m_focused; }

    void focusInEvent(QFocusEvent* event) override
    {
        if (!m_focused) {
            m_focused = true;
            if (!control().isModified())
                control().refresh();
        }
        Edit::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        Edit::focusOutEvent(event);
        if (lendsTheFocus(event->reason()))
            return;
        m_focused = false;
        if (!Edit::isVisible() || !Edit::isEnabled()) {
            // Its window closes, or it takes the focus no more: what was
            // typed goes into the field as it leaves for good.
            dataset::guarded([this] { control().write(); });
        } else if (staysInItsWindow(*this, QApplication::focusWidget())) {
            try {
                control().write();
            } catch (...) {
                refuse(std::current_exception(), event->reason());
                return;
            }
        }
        if (!control().isModified())
            control().refresh();
    }

    // True when the key was dealt with here.
    bool handleEditingKey(QKeyEvent* event)
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            control().refresh();
            Edit::selectAll();
            event->accept();
            return true;
        }
        if (Edit::isReadOnly() && changesText(*event) && m_link->canStartEdit()) {
            if (!m_link->edit()) {
                event->accept();
                return true;
            }
            upToDate(); // the key goes into the edit's text now
        }
        return false;
    }

private:
    Control& control() { return static_cast<Control&>(*this); }

    // The focus is already on its way to the other control: it comes back
    // once the error has been shown, outside the focus change.
    void refuse(std::exception_ptr error, Qt::FocusReason reason)
    {
        m_focused = true;
        auto drop = reason == Qt::MouseFocusReason ? std::make_shared<ClickDrop>() : nullptr;
        QMetaObject::invokeMethod(
            this,
            [this, error, drop]() mutable {
                drop.reset();
                dataset::reportError(error);
                Edit::setFocus(Qt::OtherFocusReason);
                Edit::selectAll();
            },
            Qt::QueuedConnection);
    }

    PendingRefresh* m_pending = nullptr; // first: events reach the control while the rest is made
    FieldLink* m_link;
    bool m_focused = false;
};

} // namespace dbwidgets
