#pragma once

#include "FieldLink.h"
#include "PendingRefresh.h"

#include <dataset/Errors.h>

#include <QFocusEvent>
#include <QKeyEvent>

namespace dbwidgets {

// Whether a key pressed in a text control would change its text.
bool changesText(const QKeyEvent& event);

// What the data-aware text controls do alike, whatever Qt edit they are
// made of: entering shows the field's edit text, leaving for good writes what
// was typed, Escape takes the field's value back, and typing into a browsed
// table starts an edit where the data source allows it and is refused
// otherwise. The text is taken afresh when the control next paints, takes an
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
            control().refresh();
        }
        Edit::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        // A menu or another window taking the focus for a while is not leaving.
        const bool leaving = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
        Edit::focusOutEvent(event);
        if (!leaving)
            return;
        m_focused = false;
        dataset::guarded([this] { control().write(); });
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

    PendingRefresh* m_pending = nullptr; // first: events reach the control while the rest is made
    FieldLink* m_link;
    bool m_focused = false;
};

} // namespace dbwidgets
