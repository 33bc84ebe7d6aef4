#pragma once

#include "Schema.h"

#include <QByteArray>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

namespace dataset {

// One stored record as read: its rowid and its columns as the file holds
// them, decoded only when a field is read, since a walk reads few fields.
class Row {
public:
    std::int64_t rowid() const { return m_rowid; }
    size_t columnCount() const { return m_cells.size(); }
    bool isNull(size_t column) const;
    // The column's value as a field of `kind` keeps it: null for blank, and
    // also for a value that does not fit the kind (stored by another tool).
    QVariant value(size_t column, FieldKind kind) const;
    // False for a stored value that a field of `kind` cannot hold.
    bool fits(size_t column, FieldKind kind) const;
    // The value exactly as stored: null, qint64, double or the text's bytes
    // as a QByteArray.
    QVariant stored(size_t column) const;

    // The same record with the same stored values.
    bool operator==(const Row& other) const;

private:
    friend class RowBuilder;

    struct Cell {
        enum class Type : std::uint8_t { Null, Integer, Real, Text };
        Type type = Type::Null;
        int size = 0; // bytes of a text
        std::int64_t payload = 0; // the integer, the real's bits, or a text's offset
        bool operator==(const Cell&) const = default;
    };

    QByteArray text(const Cell& cell) const;
    // The value as a field of `kind` keeps it; nullopt when it does not fit.
    std::optional<QVariant> decoded(size_t column, FieldKind kind) const;

    std::int64_t m_rowid = 0;
    std::vector<Cell> m_cells;
    QByteArray m_texts;
};

// Makes a row column by column.
class RowBuilder {
public:
    RowBuilder(std::int64_t rowid, size_t columns);
    void addNull();
    void addInteger(std::int64_t value);
    void addReal(double value);
    void addText(const char* utf8, int size);
    // Adds a value as a field of `kind` stores it.
    void addValue(FieldKind kind, const QVariant& value);
    Row take() { return std::move(m_row); }

private:
    Row m_row;
};

} // namespace dataset
