#include "DBRichEdit.h"

#include "EditKeys_p.h"
#include "FieldLink.h"

#include <dataset/DataSource.h>
#include <dataset/Errors.h>
#include <dataset/Field.h>
#include <dataset/Table.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>

namespace dbwidgets {

DBRichEdit::DBRichEdit(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_link(new FieldLink(this))
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    connect(m_link, &FieldLink::changed, this, &DBRichEdit::refresh);
    m_link->setWriter([this] { write(); });
    refresh();
}

dataset::DataSource* DBRichEdit::dataSource() const
{
    return m_link->dataSource();
}

void DBRichEdit::setDataSource(dataset::DataSource* source)
{
    m_link->setDataSource(source);
}

QString DBRichEdit::dataField() const
{
    return m_link->fieldName();
}

void DBRichEdit::setDataField(const QString& name)
{
    m_link->setFieldName(name);
}

void DBRichEdit::setMaxLength(int length)
{
    m_maxLength = std::max(length, 0);
}

bool DBRichEdit::isModified() const
{
    return document()->isModified();
}

void DBRichEdit::refresh()
{
    const dataset::Field* field = m_link->field();
    const bool editForm = m_focused || m_link->editing();
    setPlainText(!field ? QString() : editForm ? field->editText() : field->displayText());
    document()->setModified(false);
    setReadOnly(!m_link->editing());
}

void DBRichEdit::write()
{
    dataset::Field* field = m_link->field();
    if (!field || !isModified())
        return;
    field->setEditText(toPlainText());
    refresh();
}

int DBRichEdit::room() const
{
    if (m_maxLength == 0)
        return std::numeric_limits<int>::max();
    const QTextCursor cursor = textCursor();
    const int kept = int(toPlainText().size()) - (cursor.selectionEnd() - cursor.selectionStart());
    return std::max(m_maxLength - kept, 0);
}

void DBRichEdit::focusInEvent(QFocusEvent* event)
{
    if (!m_focused) {
        m_focused = true;
        refresh();
    }
    QPlainTextEdit::focusInEvent(event);
}

void DBRichEdit::focusOutEvent(QFocusEvent* event)
{
    const bool leaving = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
    QPlainTextEdit::focusOutEvent(event);
    if (!leaving)
        return;
    m_focused = false;
    dataset::guarded([this] { write(); });
    if (!isModified())
        refresh();
}

void DBRichEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        refresh();
        selectAll();
        event->accept();
        return;
    }
    if (isReadOnly() && changesText(*event) && m_link->canStartEdit() && !m_link->edit()) {
        event->accept();
        return;
    }
    const bool inserts = !event->text().isEmpty() && (event->text().front().isPrint() || event->key() == Qt::Key_Return
                                                      || event->key() == Qt::Key_Enter);
    if (!isReadOnly() && inserts && !event->matches(QKeySequence::Paste) && room() < event->text().size()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBRichEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText() || isReadOnly())
        return;
    QString text = source->text();
    const int fits = room();
    if (text.size() > fits) {
        qsizetype end = fits;
        if (end > 0 && text[end - 1].isHighSurrogate())
            --end;
        text.truncate(end);
    }
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

} // namespace dbwidgets
