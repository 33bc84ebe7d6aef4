#pragma once

#include "FieldLink.h"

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
// otherwise. `Control` gives refresh(), write() and isModified().
template <typename Edit, typename Control>
class TextField : public Edit {
public:
    dataset::DataSource* dataSource() const { return m_link->dataSource(); }
    void setDataSource(dataset::DataSource* source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }

protected:
    // The control shows the field afresh on every change of it, and writes
    // what it holds when the table posts.
    explicit TextField(QWidget* parent)
        : Edit(parent)
        , m_link(new FieldLink(this))
    {
        QObject::connect(m_link, &FieldLink::changed, this, [this] { control().refresh(); });
        m_link->setWriter([this] { control().write(); });
    }

    FieldLink& link() const { return *m_link; }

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
        if (Edit::isReadOnly() && changesText(*event) && m_link->canStartEdit() && !m_link->edit()) {
            event->accept();
            return true;
        }
        return false;
    }

private:
    Control& control() { return static_cast<Control&>(*this); }

    FieldLink* m_link;
    bool m_focused = false;
};

} // namespace dbwidgets
