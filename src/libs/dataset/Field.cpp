/*
 * Gives typed and textual access to one column of a table's record without holding a value itself.
 * Reads go through the table's valueAt() and edits through its write(), while the value functions
 * convert between stored, shown and typed forms.
 */
#include "Field.h"

#include "Table.h"
#include "Value_p.h"

namespace dataset {

Field::Field(Table& table, FieldDef def)
    : m_table(table)
    , m_def(std::move(def))
{
}

QVariant Field::value() const
{
    return m_table.valueAt(m_column);
}

QVariant Field::valueIn(const Row& row) const
{
    // An unbound field has column -1, and a row may have fewer columns than the field expects;
    // both give a null value instead of indexing outside the row.
    return m_column >= 0 && size_t(m_column) < row.columnCount() ? row.value(size_t(m_column), kind()) : QVariant();
}

bool Field::isNull() const
{
    return m_table.valueAt(m_column, false).isNull();
}

QString Field::asString() const
{
    return value::asString(kind(), m_table.valueAt(m_column));
}

int Field::asInteger() const
{
    const QVariant stored = m_table.valueAt(m_column);
    // Blank is settled before conversion, so it reads as 0. Text goes to normalized() unconverted,
    // because toInt() would silently turn unreadable text into 0.
    if (stored.isNull())
        return 0;
    return value::normalized({name(), FieldKind::Integer, 0}, kind() == FieldKind::Text ? stored : stored.toInt())
        .toInt();
}

bool Field::asBoolean() const
{
    const QVariant stored = m_table.valueAt(m_column);
    if (stored.isNull())
        return false;
    return value::normalized({name(), FieldKind::Boolean, 0}, stored).toBool();
}

QDate Field::asDate() const
{
    const QVariant stored = m_table.valueAt(m_column);
    return kind() == FieldKind::Date ? stored.toDate() : value::normalized({name(), FieldKind::Date, 0}, stored).toDate();
}

double Field::asCurrency() const
{
    const QVariant stored = m_table.valueAt(m_column);
    if (stored.isNull())
        return 0;
    return value::normalized({name(), FieldKind::Currency, 0}, stored).toDouble();
}

void Field::setValue(const QVariant& value)
{
    m_table.write(*this, value);
}

QString Field::displayText() const
{
    return value::displayText(kind(), m_mask, m_table.valueAt(m_column, false));
}

QString Field::displayText(const Row& row) const
{
    return value::displayText(kind(), m_mask, valueIn(row));
}

QString Field::editText() const
{
    return value::editText(kind(), m_mask, m_table.valueAt(m_column, false));
}

void Field::setEditText(const QString& text)
{
    // The clock is called at each edit, so a program left running past midnight uses the new day.
    m_table.write(*this, value::fromEditText(m_def, m_mask, text, {m_today(), m_neverAfterToday}));
}

} // namespace dataset
