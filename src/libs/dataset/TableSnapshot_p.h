#pragma once

#include "Filter.h"
#include "Row.h"
#include "Table.h"

#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

namespace dataset {

// What a table is at the start of a transaction, to be put back when it
// rolls back: everything but the read-ahead, which is read again.
class TableSnapshot {
public:
    Table* table = nullptr;
    std::uint64_t generation = 0;
    std::uint64_t revision = 0;
    Table::State state = Table::State::Inactive;
    bool modified = false;
    std::optional<Row> current;
    std::vector<QVariant> buffer;
    std::vector<bool> changed;
    bool bof = true;
    bool eof = true;
    QString indexName;
    QStringList indexFieldNames;
    std::optional<FilterExpression> filter;
    std::optional<QVariantList> masterKey;
    std::optional<int> count;
};

} // namespace dataset
