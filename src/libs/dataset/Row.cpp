#include "Row.h"

#include "Value_p.h"

#include <bit>

namespace dataset {

bool Row::isNull(size_t column) const
{
    return m_cells[column].type == Cell::Type::Null;
}

QByteArray Row::text(const Cell& cell) const
{
    return QByteArray::fromRawData(m_texts.constData() + cell.payload, cell.size);
}

QVariant Row::value(size_t column, FieldKind kind) const
{
    const Cell& cell = m_cells[column];
    switch (cell.type) {
    case Cell::Type::Null:
        return {};
    case Cell::Type::Text:
        if (kind == FieldKind::Date) {
            const QDate date = value::storedDate(text(cell));
            return date.isValid() ? QVariant(date) : QVariant();
        }
        if (kind == FieldKind::Text)
            return QString::fromUtf8(text(cell));
        return value::normalized({QString(), kind, 0}, QString::fromUtf8(text(cell)));
    case Cell::Type::Integer:
        if (kind == FieldKind::Boolean)
            return cell.payload != 0;
        if (kind == FieldKind::Currency)
            return double(cell.payload);
        if (kind == FieldKind::Text)
            return QString::number(cell.payload);
        return kind == FieldKind::Date ? QVariant() : QVariant(int(cell.payload));
    case Cell::Type::Real: {
        const double real = std::bit_cast<double>(cell.payload);
        if (kind == FieldKind::Currency)
            return real;
        if (kind == FieldKind::Boolean)
            return real != 0;
        if (kind == FieldKind::Text)
            return QString::number(real, 'g', 15);
        return kind == FieldKind::Date ? QVariant() : QVariant(int(real));
    }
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
        if (a.type != b.type || (a.type == Cell::Type::Text ? text(a) != other.text(b) : a.payload != b.payload))
            return false;
    }
    return true;
}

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
    m_row.m_cells.push_back({Row::Cell::Type::Text, size, m_row.m_texts.size()});
    m_row.m_texts.append(utf8, size);
}

void RowBuilder::addValue(FieldKind kind, const QVariant& value)
{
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
        const QByteArray stored = value::storedText(value.toDate()).toUtf8();
        addText(stored.constData(), int(stored.size()));
        break;
    }
    case FieldKind::AutoInc:
    case FieldKind::Integer:
    case FieldKind::Boolean:
        addInteger(value.toLongLong());
        break;
    case FieldKind::Currency:
        addReal(value.toDouble());
        break;
    }
}

} // namespace dataset
