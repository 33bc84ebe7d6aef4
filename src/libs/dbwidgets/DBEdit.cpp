/*
 * Shows one field's value in a line edit and writes typed text back. refresh() copies from the
 * field and clears the modified flag; write() goes the other way, only when that flag is set, and
 * then refreshes to show the value as the field gives it back. The field's mask is translated and
 * applied on each refresh.
 */
#include "DBEdit.h"


#include <dataset/DataSource.h>
#include <dataset/EditMask.h>
#include <dataset/Errors.h>
#include <dataset/Field.h>
#include <dataset/Table.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

namespace dbwidgets {

namespace {

// The separator of the system's short date, which "/" stands for in a mask.
QChar dateSeparator()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format)
        if (!c.isLetter())
            return c;
    return u'/';
}

// Our masks in QLineEdit's terms: the required (0) and the optional (9)
// digit trade their letters, literals are escaped.
QString inputMaskFor(const dataset::EditMask& mask)
{
    if (mask.isEmpty())
        return {};
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb<>!\\[]{};");
    QString qt;
    for (const dataset::EditMask::Position& position : mask.positions()) {
        if (!position.literal) {
            // In QLineEdit's masks 9 demands a digit and 0 permits one. With the separator - and
            // the blank _, 00/00 becomes 99-99;_.
            qt += position.character == u'0' ? u'9' : u'0';
            continue;
        }
        const QChar literal = position.character == u'/' ? dateSeparator() : position.character;
        if (special.contains(literal))
            qt += u'\\';
        qt += literal;
    }
    return qt + u';' + mask.blank();
}

} // namespace

DBEdit::DBEdit(QWidget* parent)
    : TextField(parent)
    , m_unmaskedMaxLength(maxLength())
{
    refresh();
}

QString DBEdit::text() const
{
    upToDate();
    return QLineEdit::text();
}

QString DBEdit::displayText() const
{
    upToDate();
    return QLineEdit::displayText();
}

bool DBEdit::isModified() const
{
    upToDate();
    return QLineEdit::isModified();
}

QString DBEdit::inputMask() const
{
    upToDate();
    return QLineEdit::inputMask();
}

void DBEdit::refresh()
{
    const dataset::Field* field = link().field();
    const QString mask = field ? inputMaskFor(field->editMask()) : QString();
    // The mask goes on before the text, so that setText() fits the text to this field's mask.
    applyMask(mask);
    const bool editForm = !mask.isEmpty() || focused() || link().editing();
    setText(!field ? QString() : editForm ? field->editText() : field->displayText());
    setModified(false);
    setReadOnly(!link().editing());
}

void DBEdit::applyMask(const QString& mask)
{
    if (mask == inputMask())
        return;
    // Saved only on the way from no mask to a mask; between two masks maxLength() is the old
    // mask's own.
    if (inputMask().isEmpty())
        m_unmaskedMaxLength = maxLength();
    setInputMask(mask);
    if (mask.isEmpty())
        setMaxLength(m_unmaskedMaxLength);
}

// The text as the field takes it: every position of a mask in place, the
// empty ones blank.
QString DBEdit::typedText() const
{
    if (inputMask().isEmpty())
        return text();
    const dataset::Field* field = link().field();
    // A masked QLineEdit drops the blanks from text(), which would shift the positions. With the
    // blank _, 12/_3/____ ends as "12/ 3/".
    QString typed = displayText();
    if (field)
        typed.replace(field->editMask().blank(), u' ');
    while (typed.endsWith(u' '))
        typed.chop(1);
    return typed;
}

void DBEdit::write()
{
    dataset::Field* field = link().field();
    if (!field || !isModified())
        return;
    field->setEditText(typedText());
    refresh();
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    if (!handleEditingKey(event))
        QLineEdit::keyPressEvent(event);
}

} // namespace dbwidgets
