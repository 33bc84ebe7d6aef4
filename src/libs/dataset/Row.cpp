/*
 * Keeps a record as fixed-size cells, with its texts packed end to end in one buffer, and converts
 * a cell to a field's type when asked. RowBuilder appends cells in column order and hands the row
 * over with take(). Both value() and fits() rest on decoded(), which tells a blank from a value
 * that does not fit, while stored() and the comparison work on the cells without that conversion.
 */
#include "Row.h"

#include "Value_p.h"

#include <bit>
#include <limits>

namespace dataset {

bool Row::isNull(size_t column) const
{
    // True for a stored null alone; value() also returns null for a value that does not fit, so
    // the two can differ.
    return m_cells[column].type == Cell::Type::Null;
}

QByteArray Row::text(const Cell& cell) const
{
    // The result points into m_texts without copying, so it is valid only while this row and its
    // buffer stay unchanged.
    return QByteArray::fromRawData(m_texts.constData() + cell.payload, cell.size);
}

namespace {

std::optional<int> integral(double real)
{
    // The first test catches NaN, which differs from itself. The range test must precede the cast,
    // since converting an out-of-range double to an integer is undefined. 3.0 gives 3; 2.5 gives
    // nothing.
    if (real != real || real < std::numeric_limits<int>::min() || real > std::numeric_limits<int>::max()
        || real != double(std::int64_t(real)))
        return std::nullopt;
    return int(real);
}

std::optional<int> integral(std::int64_t number)
{
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

// A number written as text by another tool, read without the system's locale.
std::optional<double> number(const QByteArray& text)
{
    bool ok = false;
    // Text that is empty or all spaces is not a number, so in a numeric field it counts as not
    // fitting, not as blank.
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// There are two kinds of nothing here: an optional holding a null QVariant is a blank, which fits
// every kind, and nullopt is a value the kind cannot hold. Keep them apart, because fits() depends
// on the difference.
std::optional<QVariant> Row::decoded(size_t column, FieldKind kind) const
{
    const Cell& cell = m_cells[column];
    switch (cell.type) {
    case Cell::Type::Null:
        return QVariant();
    case Cell::Type::Text: {
        const QByteArray bytes = text(cell);
        switch (kind) {
        case FieldKind::Text:
            return QString::fromUtf8(bytes);
        case FieldKind::Date: {
            const QDate date = value::storedDate(bytes);
            return date.isValid() ? std::optional<QVariant>(date) : std::nullopt;
        }
        case FieldKind::Boolean:
            if (bytes == "1" || bytes.compare("true", Qt::CaseInsensitive) == 0)
                return true;
            if (bytes == "0" || bytes.compare("false", Qt::CaseInsensitive) == 0)
                return false;
            return std::nullopt;
        case FieldKind::Currency:
            if (const std::optional<double> amount = number(bytes))
                return *amount;
            return std::nullopt;
        case FieldKind::AutoInc:
        case FieldKind::Integer:
            // The text goes through double, so "12.0" is accepted as 12, while "12.5" and numbers
            // beyond the range of int do not fit.
            if (const std::optional<double> amount = number(bytes))
                if (const std::optional<int> whole = integral(*amount))
                    return *whole;
            return std::nullopt;
        }
        return std::nullopt;
    }
    case Cell::Type::Integer:
        switch (kind) {
        case FieldKind::Text:
            return QString::number(cell.payload);
        case FieldKind::Date:
            return std::nullopt;
        case FieldKind::Boolean:
            // Only 0 and 1 are truth values; a stored 2 does not fit and is not read as true.
            if (cell.payload == 0 || cell.payload == 1)
                return cell.payload == 1;
            return std::nullopt;
        case FieldKind::Currency:
            return double(cell.payload);
        case FieldKind::AutoInc:
        case FieldKind::Integer:
            if (const std::optional<int> whole = integral(cell.payload))
                return *whole;
            return std::nullopt;
        }
        return std::nullopt;
    case Cell::Type::Real: {
        // Reverses the bit_cast in addReal(); converting the payload numerically would give a
        // meaningless amount.
        const double real = std::bit_cast<double>(cell.payload);
        switch (kind) {
        case FieldKind::Text:
            // Fifteen significant digits hide binary rounding: the sum of 0.1 and 0.2 reads as
            // "0.3".
            return QString::number(real, 'g', 15);
        case FieldKind::Date:
            return std::nullopt;
        case FieldKind::Boolean:
            if (real == 0 || real == 1)
                return real == 1;
            return std::nullopt;
        case FieldKind::Currency:
            return real;
        case FieldKind::AutoInc:
        case FieldKind::Integer:
            if (const std::optional<int> whole = integral(real))
                return *whole;
            return std::nullopt;
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

QVariant Row::value(size_t column, FieldKind kind) const
{
    // Merges blank and unfit into null; callers that must tell them apart ask fits() as well.
    return decoded(column, kind).value_or(QVariant());
}

bool Row::fits(size_t column, FieldKind kind) const
{
    return decoded(column, kind).has_value();
}

QVariant Row::stored(size_t column) const
{
    const Cell& cell = m_cells[column];
    switch (cell.type) {
    case Cell::Type::Null:
        return {};
    case Cell::Type::Integer:
        return QVariant::fromValue(qint64(cell.payload));
    case Cell::Type::Real:
        return std::bit_cast<double>(cell.payload);
    case Cell::Type::Text:
        return QByteArray(text(cell));
    }
    return {};
}

bool Row::operator==(const Row& other) const
{
    if (m_rowid != other.m_rowid || m_cells.size() != other.m_cells.size())
        return false;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const Cell& a = m_cells[i];
        const Cell& b = other.m_cells[i];
        // A text's payload is just its offset, so its bytes are compared instead. Types must match
        // too: integer 1 and real 1.0 differ. Reals compare by their bits, so 0.0 and -0.0 differ,
        // while a NaN equals one with the same bits.
        if (a.type != b.type || (a.type == Cell::Type::Text ? text(a) != other.text(b) : a.payload != b.payload))
            return false;
    }
    return true;
}

// The caller adds one value per column in column order, since a cell's position is its column
// number. The column count and the 16 bytes per text merely reserve space and set no limit.
RowBuilder::RowBuilder(std::int64_t rowid, size_t columns)
{
    m_row.m_rowid = rowid;
    m_row.m_cells.reserve(columns);
    m_row.m_texts.reserve(int(columns) * 16);
}

void RowBuilder::addNull()
{
    m_row.m_cells.push_back({});
}

void RowBuilder::addInteger(std::int64_t value)
{
    m_row.m_cells.push_back({Row::Cell::Type::Integer, 0, value});
}

void RowBuilder::addReal(double value)
{
    m_row.m_cells.push_back({Row::Cell::Type::Real, 0, std::bit_cast<std::int64_t>(value)});
}

void RowBuilder::addText(const char* utf8, int size)
{
    // The offset is the buffer's size before the append, so this must come first. Adding "Ana" and
    // then "Rio" to an empty row gives offsets 0 and 3, each with size 3.
    m_row.m_cells.push_back({Row::Cell::Type::Text, size, m_row.m_texts.size()});
    m_row.m_texts.append(utf8, size);
}

void RowBuilder::addValue(FieldKind kind, const QVariant& value)
{
    // Null is handled before the kind, because the numeric conversions below would turn a blank
    // into 0 or false.
    if (value.isNull()) {
        addNull();
        return;
    }
    switch (kind) {
    case FieldKind::Text: {
        const QByteArray utf8 = value.toString().toUtf8();
        addText(utf8.constData(), int(utf8.size()));
        break;
    }
    case FieldKind::Date: {
        // Dates are kept as text; decoded() reads them back through storedDate(), so the two value
        // functions must agree on the form.
        const QByteArray stored = value::storedText(value.toDate()).toUtf8();
        addText(stored.constData(), int(stored.size()));
        break;
    }
    case FieldKind::AutoInc:
    case FieldKind::Integer:
    case FieldKind::Boolean:
        // A boolean becomes 1 or 0, the two integers decoded() accepts for that kind.
        addInteger(value.toLongLong());
        break;
    case FieldKind::Currency:
        addReal(value.toDouble());
        break;
    }
}

} // namespace dataset
