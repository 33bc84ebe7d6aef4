/*
 * Binds a multi-line plain-text editor to one field: refresh() fills it from the field and write()
 * takes the text back if the document is marked modified. Typing and pasting are both held to
 * m_maxLength through room(), but a key that does not fit is dropped, while a paste is cut to what
 * fits.
 */
#include "DBRichEdit.h"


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
    : TextField(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    refresh();
}

void DBRichEdit::setMaxLength(int length)
{
    // A negative length becomes 0, no limit. Text from the field is not cut, as refresh() does not
    // look at the limit.
    m_maxLength = std::max(length, 0);
}

QString DBRichEdit::toPlainText() const
{
    upToDate();
    return QPlainTextEdit::toPlainText();
}

// The viewport takes the paint and mouse events.
bool DBRichEdit::viewportEvent(QEvent* event)
{
    upToDate();
    return QPlainTextEdit::viewportEvent(event);
}

bool DBRichEdit::isModified() const
{
    upToDate();
    return document()->isModified();
}

void DBRichEdit::refresh()
{
    const dataset::Field* field = link().field();
    const bool editForm = focused() || link().editing();
    setPlainText(!field ? QString() : editForm ? field->editText() : field->displayText());
    document()->setModified(false);
    setReadOnly(!link().editing());
}

void DBRichEdit::write()
{
    dataset::Field* field = link().field();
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
    // The selection will be replaced and does not count: with a limit of 10, a text of 9 and 3
    // selected, 4 more fit.
    const int kept = int(toPlainText().size()) - (cursor.selectionEnd() - cursor.selectionStart());
    return std::max(m_maxLength - kept, 0);
}

void DBRichEdit::keyPressEvent(QKeyEvent* event)
{
    if (handleEditingKey(event))
        return;
    // Backspace and the arrows insert nothing and so still work in a full editor. Enter is named
    // because its text is not printable.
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
        // Lengths count UTF-16 units. With room for 3 and a pair at indexes 2 and 3, end drops to
        // 2 and the whole pair is left out.
        if (end > 0 && text[end - 1].isHighSurrogate())
            --end;
        text.truncate(end);
    }
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

} // namespace dbwidgets
