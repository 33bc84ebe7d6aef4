#pragma once

// Everything the engine asks of one table file, as SQL. The cursor's order
// is the current index plus the rowid; every read is an index seek that
// returns at most `limit` rows and resets its statement, so no read holds a
// lock between two calls.

#include "Filter.h"
#include "Schema.h"
#include "Table.h"

#include <QByteArray>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace dataset {

class Database;

namespace sqlite {
class Connection;
class Failure;
class Statement;
class StatementCache;
} // namespace sqlite

// Why a file could not be opened, from SQLite's failure.
QString openFailureCause(const sqlite::Failure& failure, const QString& path);

// Thrown by an update or delete that found the stored record changed (or
// gone) since it was read.
struct RecordChanged {};

struct Column {
    QString name;
    QByteArray quoted;
    FieldKind kind = FieldKind::Text;
    int size = 0;
};

struct IndexInfo {
    QString name;
    struct Key {
        int column = 0;
        bool descending = false;
        QByteArray collation; // empty for the default
    };
    std::vector<Key> keys;
};

// A condition on the visible records, with the values it binds.
struct Condition {
    QByteArray sql;
    std::vector<std::pair<FieldKind, QVariant>> binds;
};

class TableFile {
public:
    enum class Direction { Forward, Backward };

    // Opens the file on the database and checks it; throws DatabaseError
    // saying what is wrong. Nothing of the file is run.
    TableFile(Database& database, const QString& path, const QString& table);
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    // Whether the file was replaced since it was opened.
    bool replaced() const;

    const std::vector<Column>& columns() const { return m_columns; }
    const std::vector<IndexInfo>& indexes() const { return m_indexes; }
    const IndexInfo& order() const { return m_order; }

    void setOrder(const IndexInfo& order);
    void setVisibility(std::vector<Condition> conditions);

    // Conditions for setVisibility: the first keys of the order equal to
    // `values`; a column compared as it reads (blank as empty, 0 or false);
    // and one that no record meets.
    Condition keysEqual(const QVariantList& values) const;
    Condition comparison(int column, FilterExpression::Op op, const QVariant& value) const;
    static Condition none() { return {"0", {}}; }

    std::vector<Row> first(Direction direction, int limit);
    std::vector<Row> after(const Row& from, Direction direction, int limit);
    // The first visible row whose first key is equal to or after `probe`.
    std::optional<Row> nearest(const QVariant& probe);
    std::optional<Row> withKey(const QVariantList& values);
    std::optional<Row> withValue(int column, const QVariant& value);
    std::optional<Row> visibleRow(std::int64_t rowid);
    std::optional<Row> storedRow(std::int64_t rowid);
    int count();
    int countBefore(const Row& row);
    std::vector<Row> slice(int offset, int limit);
    // As slice, counted from the last visible row backward, last row first.
    std::vector<Row> sliceBackward(int offset, int limit);

    // Writes a new record, a value per column; numbers the auto-increment
    // column, if any, one above the highest number the file has ever given out.
    // Runs inside the caller's transaction.
    std::int64_t insert(std::vector<QVariant>& values);
    // Writes the columns marked `changed` of the record as it was read,
    // provided those columns and the record's code still hold what was read;
    // else throws RecordChanged.
    void update(const Row& read, const std::vector<QVariant>& values, const std::vector<bool>& changed);
    // Deletes the record provided every column still holds what was read.
    void remove(const Row& read);
    // The number of the auto-increment column's value in `row`, if the table has one.
    std::optional<int> codeOf(const Row& row) const;

    // A row's values decoded, and values as a row.
    std::vector<QVariant> decode(const Row& row) const;
    Row encode(std::int64_t rowid, const std::vector<QVariant>& values) const;

private:
    QByteArray selectSql(const std::vector<const Condition*>& conditions, Direction direction) const;
    QByteArray orderSql(Direction direction) const;
    QByteArray keySql(const IndexInfo::Key& key) const;
    Condition equal(const IndexInfo::Key& key, const QVariant& value) const;
    std::vector<Condition> beyond(const IndexInfo::Key& key, const QVariant& value, bool ascending, bool inclusive) const;
    // Runs the alternatives in turn, each in the order of `direction`, until
    // `limit` rows are read.
    std::vector<Row> read(const std::vector<Condition>& alternatives, Direction direction, int limit);
    // The positions after `from`, one alternative each, in order.
    std::vector<Condition> following(const Row& from, Direction direction) const;
    int countWhere(const Condition* position);
    std::vector<Row> readOne(const Condition* position, Direction direction, int limit);
    std::vector<const Condition*> visibleAnd(const Condition* position) const;
    void bindAll(sqlite::Statement& statement, const std::vector<const Condition*>& conditions, int& index) const;
    Row rowFrom(const sqlite::Statement& statement) const;
    int autoIncColumn() const;
    // Inside a transaction, takes the file's write lock before its first
    // read, waiting out another writer: a lock taken only at the first write
    // after a read fails at once instead of waiting.
    void claim();
    void checkSchema(const QString& table);
    void bindStored(sqlite::Statement& statement, int index, const Row& row, size_t column) const;
    QByteArray storedEqual(size_t column) const;

    // Holds the file's schema on the database until the table file closes.
    class Lease {
    public:
        Lease(Database& database, const QString& path, const QString& table);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Database& database;
        const QByteArray name;
    };

    Lease m_schema;
    sqlite::Connection& m_db;
    std::unique_ptr<sqlite::StatementCache> m_cached;
    QByteArray m_prefix; // the schema, quoted, with its dot
    QByteArray m_table;
    std::vector<Column> m_columns;
    std::vector<IndexInfo> m_indexes;
    IndexInfo m_order;
    std::vector<Condition> m_visibility;
    QByteArray m_columnList;
};

} // namespace dataset
