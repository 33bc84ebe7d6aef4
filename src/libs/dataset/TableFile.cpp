#include "TableFile_p.h"

#include "Errors.h"
#include "Sql_p.h"
#include "Sqlite_p.h"
#include "Value_p.h"

#include <sqlite3.h>

namespace dataset {

namespace {

QByteArray whereSql(const std::vector<const Condition*>& conditions)
{
    QByteArray where;
    for (const Condition* condition : conditions)
        if (!condition->sql.isEmpty())
            where += (where.isEmpty() ? " WHERE (" : " AND (") + condition->sql + ')';
    return where;
}

Condition conjunction(const std::vector<Condition>& parts)
{
    Condition all;
    for (const Condition& part : parts) {
        if (part.sql.isEmpty())
            continue;
        all.sql += (all.sql.isEmpty() ? "" : " AND ") + part.sql;
        all.binds.insert(all.binds.end(), part.binds.begin(), part.binds.end());
    }
    return all;
}

} // namespace

TableFile::TableFile(const QString& path, const QString& table, bool readOnly)
    : m_db(std::make_unique<sqlite::Connection>(path, readOnly ? sqlite::Connection::Mode::ReadOnly
                                                               : sqlite::Connection::Mode::ReadWrite))
    , m_table(sql::quoted(table))
{
    try {
        m_db->exec("SELECT count(*) FROM sqlite_schema");
    } catch (const DatabaseError& error) {
        throw DatabaseError(QStringLiteral("not a table file (%1)").arg(error.message()));
    }
    // A larger page cache than SQLite's 2 MB keeps a walk through a large
    // table in index order from reading the same pages again and again.
    m_db->exec("PRAGMA cache_size = -32768");

    sqlite::Statement columns(*m_db, "PRAGMA table_info(" + m_table + ')');
    while (columns.step()) {
        Column column{columns.text(1), sql::quoted(columns.text(1)), FieldKind::Text, 0};
        if (!parseColumnType(columns.text(2), column.kind, column.size))
            throw DatabaseError(
                QStringLiteral("column '%1' has a type that is not a field kind: %2").arg(column.name, columns.text(2)));
        m_columnList += (m_columnList.isEmpty() ? "" : ", ") + column.quoted;
        m_columns.push_back(std::move(column));
    }
    if (m_columns.empty())
        throw DatabaseError(QStringLiteral("the file holds no table named '%1'").arg(table));

    sqlite::Statement indexes(*m_db, "PRAGMA index_list(" + m_table + ')');
    QStringList names;
    while (indexes.step())
        names << indexes.text(1);
    for (const QString& name : names) {
        IndexInfo index{name, {}};
        bool plain = true;
        sqlite::Statement keys(*m_db, "PRAGMA index_xinfo(" + sql::quoted(name) + ')');
        while (keys.step()) {
            if (keys.int64(5) == 0)
                continue;
            if (keys.int64(1) < 0)
                plain = false;
            const QString collation = keys.text(4);
            index.keys.push_back({int(keys.int64(1)), keys.int64(3) != 0,
                                  collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0
                                      ? QByteArray()
                                      : collation.toUtf8()});
        }
        if (plain)
            m_indexes.push_back(std::move(index));
    }
}

TableFile::~TableFile() = default;

void TableFile::setOrder(const IndexInfo& order)
{
    m_order = order;
}

void TableFile::setVisibility(std::vector<Condition> conditions)
{
    m_visibility = std::move(conditions);
}

QByteArray TableFile::keySql(const IndexInfo::Key& key) const
{
    QByteArray sql = m_columns[size_t(key.column)].quoted;
    if (!key.collation.isEmpty())
        sql += " COLLATE " + key.collation;
    return sql;
}

QByteArray TableFile::orderSql(Direction direction) const
{
    const bool backward = direction == Direction::Backward;
    QByteArray sql;
    for (const IndexInfo::Key& key : m_order.keys)
        sql += keySql(key) + (key.descending != backward ? " DESC, " : " ASC, ");
    return sql + (backward ? "rowid DESC" : "rowid ASC");
}

QByteArray TableFile::selectSql(const std::vector<const Condition*>& conditions, Direction direction) const
{
    return "SELECT rowid, " + m_columnList + " FROM " + m_table + whereSql(conditions) + " ORDER BY "
        + orderSql(direction) + " LIMIT ?";
}

void TableFile::bindAll(sqlite::Statement& statement, const std::vector<const Condition*>& conditions,
                        int& index) const
{
    for (const Condition* condition : conditions)
        for (const auto& [kind, value] : condition->binds)
            value::bind(statement, index++, kind, value);
}

Row TableFile::rowFrom(const sqlite::Statement& statement) const
{
    RowBuilder row(statement.int64(0), m_columns.size());
    for (int column = 1; column <= int(m_columns.size()); ++column) {
        switch (statement.columnType(column)) {
        case SQLITE_INTEGER:
            row.addInteger(statement.int64(column));
            break;
        case SQLITE_FLOAT:
            row.addReal(statement.real(column));
            break;
        case SQLITE_NULL:
            row.addNull();
            break;
        default: {
            const QByteArray text = statement.utf8(column);
            row.addText(text.constData(), int(text.size()));
        }
        }
    }
    return row.take();
}

std::vector<QVariant> TableFile::decode(const Row& row) const
{
    std::vector<QVariant> values;
    values.reserve(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i)
        values.push_back(row.value(i, m_columns[i].kind));
    return values;
}

Row TableFile::encode(std::int64_t rowid, const std::vector<QVariant>& values) const
{
    RowBuilder row(rowid, m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i)
        row.addValue(m_columns[i].kind, values[i]);
    return row.take();
}

Condition TableFile::equal(const IndexInfo::Key& key, const QVariant& value) const
{
    const Column& column = m_columns[size_t(key.column)];
    if (value.isNull())
        return {column.quoted + " IS NULL", {}};
    return {keySql(key) + " = ?", {{column.kind, value}}};
}

std::vector<Condition> TableFile::beyond(const IndexInfo::Key& key, const QVariant& value, bool ascending,
                                         bool inclusive) const
{
    // Blanks sort before every value: first going up, last going down.
    const Column& column = m_columns[size_t(key.column)];
    const Condition blanks{column.quoted + " IS NULL", {}};
    if (value.isNull()) {
        if (ascending)
            return {{column.quoted + " IS NOT NULL", {}}};
        return inclusive ? std::vector<Condition>{blanks} : std::vector<Condition>{};
    }
    const QByteArray op = ascending ? (inclusive ? " >= ?" : " > ?") : (inclusive ? " <= ?" : " < ?");
    Condition past{keySql(key) + op, {{column.kind, value}}};
    if (ascending)
        return {past};
    return {past, blanks};
}

std::vector<const Condition*> TableFile::visibleAnd(const Condition* position) const
{
    std::vector<const Condition*> conditions;
    for (const Condition& condition : m_visibility)
        conditions.push_back(&condition);
    if (position)
        conditions.push_back(position);
    return conditions;
}

std::vector<Row> TableFile::readOne(const Condition* position, Direction direction, int limit)
{
    const std::vector<const Condition*> conditions = visibleAnd(position);

    sqlite::Statement& statement = m_db->cached(selectSql(conditions, direction));
    sqlite::ResetOnExit resetting(statement);
    int index = 1;
    bindAll(statement, conditions, index);
    statement.bind(index, std::int64_t(limit));
    std::vector<Row> rows;
    while (statement.step())
        rows.push_back(rowFrom(statement));
    return rows;
}

std::vector<Row> TableFile::read(const std::vector<Condition>& alternatives, Direction direction, int limit)
{
    std::vector<Row> rows;
    for (const Condition& alternative : alternatives) {
        const int wanted = limit - int(rows.size());
        if (wanted <= 0)
            break;
        std::vector<Row> more = readOne(&alternative, direction, wanted);
        rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return rows;
}

std::vector<Row> TableFile::first(Direction direction, int limit)
{
    return readOne(nullptr, direction, limit);
}

std::vector<Condition> TableFile::following(const Row& from, Direction direction) const
{
    const bool forward = direction == Direction::Forward;
    const auto& keys = m_order.keys;
    std::vector<Condition> equalKeys;
    const auto keyValue = [&](const IndexInfo::Key& key) {
        return from.value(size_t(key.column), m_columns[size_t(key.column)].kind);
    };
    for (const IndexInfo::Key& key : keys)
        equalKeys.push_back(equal(key, keyValue(key)));

    // The rows after `from` are those with its keys and a further rowid, then
    // for each key from the last to the first: the same keys before it and a
    // value beyond `from`'s.
    std::vector<Condition> alternatives;
    std::vector<Condition> sameKeys = equalKeys;
    sameKeys.push_back({forward ? "rowid > ?" : "rowid < ?", {{FieldKind::Integer, QVariant::fromValue(from.rowid())}}});
    alternatives.push_back(conjunction(sameKeys));
    for (size_t level = keys.size(); level-- > 0;) {
        const std::vector<Condition> prefix(equalKeys.begin(), equalKeys.begin() + std::ptrdiff_t(level));
        const bool ascending = forward != keys[level].descending;
        for (Condition& past : beyond(keys[level], keyValue(keys[level]), ascending, false)) {
            std::vector<Condition> parts = prefix;
            parts.push_back(std::move(past));
            alternatives.push_back(conjunction(parts));
        }
    }
    return alternatives;
}

std::vector<Row> TableFile::after(const Row& from, Direction direction, int limit)
{
    return read(following(from, direction), direction, limit);
}

std::optional<Row> TableFile::nearest(const QVariant& probe)
{
    const IndexInfo::Key& key = m_order.keys.front();
    std::vector<Row> rows = read(beyond(key, probe, !key.descending, true), Direction::Forward, 1);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

Condition TableFile::keysEqual(const QVariantList& values) const
{
    std::vector<Condition> parts;
    for (qsizetype i = 0; i < values.size(); ++i)
        parts.push_back(equal(m_order.keys[size_t(i)], values[i]));
    return conjunction(parts);
}

Condition TableFile::comparison(int column, FilterExpression::Op op, const QVariant& value) const
{
    static const char* const operators[] = {" = ?", " <> ?", " < ?", " <= ?", " > ?", " >= ?"};
    const Column& target = m_columns[size_t(column)];
    const bool textual = target.kind == FieldKind::Text || target.kind == FieldKind::Date;
    const QByteArray blank = textual ? "''" : "0";
    return {"coalesce(" + target.quoted + ", " + blank + ')' + operators[int(op)], {{target.kind, value}}};
}

std::optional<Row> TableFile::withKey(const QVariantList& values)
{
    std::vector<Row> rows = read({keysEqual(values)}, Direction::Forward, 1);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

std::optional<Row> TableFile::withValue(int column, const QVariant& value)
{
    const Column& target = m_columns[size_t(column)];
    const Condition equals = value.isNull() ? Condition{target.quoted + " IS NULL", {}}
                                            : Condition{target.quoted + " = ?", {{target.kind, value}}};
    std::vector<Row> rows = readOne(&equals, Direction::Forward, 1);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

std::optional<Row> TableFile::visibleRow(std::int64_t rowid)
{
    const Condition byRowid{"rowid = ?", {{FieldKind::Integer, QVariant::fromValue(rowid)}}};
    std::vector<Row> rows = readOne(&byRowid, Direction::Forward, 1);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

std::optional<Row> TableFile::storedRow(std::int64_t rowid)
{
    sqlite::Statement& statement = m_db->cached("SELECT rowid, " + m_columnList + " FROM " + m_table + " WHERE rowid = ?");
    sqlite::ResetOnExit resetting(statement);
    statement.bind(1, rowid);
    if (!statement.step())
        return std::nullopt;
    return rowFrom(statement);
}

int TableFile::countWhere(const Condition* position)
{
    const std::vector<const Condition*> conditions = visibleAnd(position);
    sqlite::Statement& statement = m_db->cached("SELECT count(*) FROM " + m_table + whereSql(conditions));
    sqlite::ResetOnExit resetting(statement);
    int index = 1;
    bindAll(statement, conditions, index);
    statement.step();
    return int(statement.int64(0));
}

int TableFile::count()
{
    return countWhere(nullptr);
}

int TableFile::countBefore(const Row& row)
{
    int before = 0;
    for (const Condition& alternative : following(row, Direction::Backward))
        before += countWhere(&alternative);
    return before;
}

std::vector<Row> TableFile::slice(int offset, int limit)
{
    const std::vector<const Condition*> conditions = visibleAnd(nullptr);
    sqlite::Statement& statement = m_db->cached(selectSql(conditions, Direction::Forward) + " OFFSET ?");
    sqlite::ResetOnExit resetting(statement);
    int index = 1;
    bindAll(statement, conditions, index);
    statement.bind(index++, std::int64_t(limit));
    statement.bind(index, std::int64_t(offset));
    std::vector<Row> rows;
    while (statement.step())
        rows.push_back(rowFrom(statement));
    return rows;
}

std::vector<Row> TableFile::sliceBackward(int offset, int limit)
{
    const std::vector<const Condition*> conditions = visibleAnd(nullptr);
    sqlite::Statement& statement = m_db->cached(selectSql(conditions, Direction::Backward) + " OFFSET ?");
    sqlite::ResetOnExit resetting(statement);
    int index = 1;
    bindAll(statement, conditions, index);
    statement.bind(index++, std::int64_t(limit));
    statement.bind(index, std::int64_t(offset));
    std::vector<Row> rows;
    while (statement.step())
        rows.push_back(rowFrom(statement));
    return rows;
}

int TableFile::autoIncColumn() const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].kind == FieldKind::AutoInc)
            return int(i);
    return -1;
}

std::int64_t TableFile::insert(std::vector<QVariant>& values)
{
    sqlite::Transaction transaction(*m_db);
    const int numbered = autoIncColumn();
    std::int64_t number = 0;
    if (numbered >= 0) {
        sqlite::Statement& given = m_db->cached("PRAGMA user_version");
        sqlite::Statement& highest =
            m_db->cached("SELECT max(" + m_columns[size_t(numbered)].quoted + ") FROM " + m_table);
        {
            sqlite::ResetOnExit resetting(given);
            given.step();
            number = given.int64(0);
        }
        {
            sqlite::ResetOnExit resetting(highest);
            highest.step();
            number = std::max(number, highest.int64(0)) + 1;
        }
        values[size_t(numbered)] = int(number);
    }

    QByteArray placeholders;
    for (size_t i = 0; i < m_columns.size(); ++i)
        placeholders += i ? ", ?" : "?";
    sqlite::Statement& statement =
        m_db->cached("INSERT INTO " + m_table + " (" + m_columnList + ") VALUES (" + placeholders + ')');
    for (size_t i = 0; i < m_columns.size(); ++i)
        value::bind(statement, int(i) + 1, m_columns[i].kind, values[i]);
    statement.run();
    const std::int64_t rowid = m_db->lastInsertRowid();
    if (numbered >= 0)
        m_db->exec("PRAGMA user_version = " + QByteArray::number(number));
    transaction.commit();
    return rowid;
}

void TableFile::update(std::int64_t rowid, const std::vector<QVariant>& values)
{
    QByteArray assignments;
    std::vector<size_t> written;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].kind == FieldKind::AutoInc)
            continue;
        assignments += (assignments.isEmpty() ? "" : ", ") + m_columns[i].quoted + " = ?";
        written.push_back(i);
    }
    sqlite::Statement& statement = m_db->cached("UPDATE " + m_table + " SET " + assignments + " WHERE rowid = ?");
    int index = 1;
    for (size_t column : written)
        value::bind(statement, index++, m_columns[column].kind, values[column]);
    statement.bind(index, rowid);
    statement.run();
    if (m_db->changes() != 1)
        throw DatabaseError(QStringLiteral("Record/Key deleted."));
}

void TableFile::remove(std::int64_t rowid)
{
    sqlite::Statement& statement = m_db->cached("DELETE FROM " + m_table + " WHERE rowid = ?");
    statement.bind(1, rowid);
    statement.run();
}

} // namespace dataset
