/*
 * Reads and writes the rows of one SQLite table, keeping a sorted, restricted view of it without
 * holding a cursor. The constructor checks the schema and loads columns and indexes; setOrder and
 * setVisibility then decide what later reads return. A position is expressed as Conditions, SQL
 * text with its typed binds, which are joined with the visibility conditions and run through
 * cached statements. Values travel as bound parameters, so text and binds must keep the same order
 * throughout. Row reads, counts and writes call claim() before touching the table, and writes
 * compare the stored row with the one read earlier.
 */
#include "TableFile_p.h"

#include "Database.h"
#include "Errors.h"
#include "Sql_p.h"
#include "Sqlite_p.h"
#include "Value_p.h"

#include <sqlite3.h>

namespace dataset {

namespace {

// Each condition gets its own parentheses, so an OR inside one cannot loosen the others: "a = ?"
// and "b > ?" give " WHERE (a = ?) AND (b > ?)". Conditions with empty text are skipped, but
// bindAll makes no such test, so an empty text must come with no binds.
QByteArray whereSql(const std::vector<const Condition*>& conditions)
{
    QByteArray where;
    for (const Condition* condition : conditions)
        if (!condition->sql.isEmpty())
            where += (where.isEmpty() ? " WHERE (" : " AND (") + condition->sql + ')';
    return where;
}

// Joins the parts without parentheses, so a part must not hold an OR of its own. Binds are
// appended in the order of the texts, which keeps each value at its question mark. No parts, or
// only empty ones, give an empty condition, which restricts nothing.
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

// Holds the file on the connection for as long as the object lives. Being a complete member before
// the TableFile constructor's body runs, it also releases the file when a check in that body
// throws.
TableFile::Lease::Lease(Database& on, const QString& path, const QString& table)
    : database(on)
    , name(on.acquire(path, table))
{
}

TableFile::Lease::~Lease()
{
    database.release(name);
}

// The members depend on each other: m_prefix needs the name acquired by m_schema, and m_table
// needs m_prefix, so their declaration order must stay the same. SQLite failures in the body leave
// as DatabaseError with a cause worked out for the path.
TableFile::TableFile(Database& database, const QString& path, const QString& table)
    : m_schema(database, path, table)
    , m_db(database.connection())
    , m_cached(std::make_unique<sqlite::StatementCache>(m_db))
    , m_prefix(sql::quoted(QString::fromUtf8(m_schema.name)) + '.')
    , m_table(m_prefix + sql::quoted(table))
{
    try {
        // Must come first: table_info answers for a missing table with no rows rather than an
        // error, so the loop below would simply find no columns.
        checkSchema(table);

        sqlite::Statement columns(m_db, "PRAGMA " + m_prefix + "table_info(" + sql::quoted(table) + ')');
        while (columns.step()) {
            Column column{columns.text(1), sql::quoted(columns.text(1)), FieldKind::Text, 0};
            if (!parseColumnType(columns.text(2), column.kind, column.size))
                throw DatabaseError(QStringLiteral("column '%1' has a type that is not a field kind: %2")
                                        .arg(column.name, columns.text(2)));
            // Built in step with m_columns. As the selects put rowid at result column 0,
            // m_columns[i] is read from result column i + 1.
            m_columnList += (m_columnList.isEmpty() ? "" : ", ") + column.quoted;
            m_columns.push_back(std::move(column));
        }

        sqlite::Statement indexes(m_db, "PRAGMA " + m_prefix + "index_list(" + sql::quoted(table) + ')');
        QStringList names;
        while (indexes.step()) {
            // Column 4 of index_list is the partial flag. A partial index leaves out some rows.
            if (indexes.int64(4) != 0)
                throw DatabaseError(
                    QStringLiteral("the index '%1' is partial, which a table file must not hold").arg(indexes.text(1)));
            names << indexes.text(1);
        }
        for (const QString& name : names) {
            IndexInfo index{name, {}};
            sqlite::Statement keys(m_db, "PRAGMA " + m_prefix + "index_xinfo(" + sql::quoted(name) + ')');
            while (keys.step()) {
                // index_xinfo also lists columns the index merely carries, such as the rowid; its
                // column 5 is 0 for those, and they take no part in the order.
                if (keys.int64(5) == 0)
                    continue;
                // A negative column number here means the key is no plain column, so it could not
                // serve as an index into m_columns.
                if (keys.int64(1) < 0)
                    throw DatabaseError(
                        QStringLiteral("the index '%1' is on an expression, which a table file must not hold").arg(name));
                const QString collation = keys.text(4);
                // BINARY is kept as an empty collation, for which keySql adds no COLLATE clause.
                // The column number kept here is used directly as an index into m_columns.
                index.keys.push_back({int(keys.int64(1)), keys.int64(3) != 0,
                                      collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0
                                          ? QByteArray()
                                          : collation.toUtf8()});
            }
            m_indexes.push_back(std::move(index));
        }
    } catch (const sqlite::Failure& failure) {
        throw DatabaseError(openFailureCause(failure, path));
    }
}

// Reads the schema's entries as stored, which runs nothing of them; the
// file may hold its table, its indexes and SQLite's own tables only.
void TableFile::checkSchema(const QString& table)
{
    sqlite::Statement entries(m_db, "SELECT type, name, tbl_name, sql FROM " + m_prefix + "sqlite_schema");
    bool found = false;
    QString foreign; // a trigger, a view, a virtual table...
    QString otherTable;
    while (entries.step()) {
        const QString type = entries.text(0);
        const QString name = entries.text(1);
        // The schema gives a virtual table the type "table" too, so only the start of its CREATE
        // statement tells the two apart.
        const bool virtualTable =
            entries.text(3).trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive);
        const bool isTable = type == QLatin1String("table") && !virtualTable;
        if (isTable && name.compare(table, Qt::CaseInsensitive) == 0) {
            found = true;
        } else if (isTable) {
            // These two tables are SQLite's own, for ANALYZE statistics and AUTOINCREMENT
            // counters. Of the others only the first is remembered, as one name is enough for the
            // message.
            if (name.compare(QLatin1String("sqlite_stat1"), Qt::CaseInsensitive) != 0
                && name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) != 0 && otherTable.isEmpty())
                otherTable = QStringLiteral("another table ('%1')").arg(name);
        } else if (type != QLatin1String("index") || entries.text(2).compare(table, Qt::CaseInsensitive) != 0) {
            // Reached by virtual tables, even one bearing the expected name, by indexes of other
            // tables, and by every entry that is neither a table nor an index.
            const QString what = virtualTable          ? QStringLiteral("a virtual table")
                : type == QLatin1String("index")       ? QStringLiteral("an index of another table")
                : type == QLatin1String("view")        ? QStringLiteral("a view")
                : type == QLatin1String("trigger")     ? QStringLiteral("a trigger")
                                                       : type;
            if (foreign.isEmpty())
                foreign = QStringLiteral("%1 ('%2')").arg(what, name);
        }
    }
    // The order of the checks decides which message wins: a file with a view and without the
    // expected table is refused for the view, and a second table is mentioned only when the
    // expected one exists.
    const QString refusal = QStringLiteral("the file holds %1, which a table file must not hold");
    if (!foreign.isEmpty())
        throw DatabaseError(refusal.arg(foreign));
    if (!found)
        throw DatabaseError(QStringLiteral("the file holds no table named '%1'").arg(table));
    if (!otherTable.isEmpty())
        throw DatabaseError(refusal.arg(otherTable));
}

TableFile::~TableFile() = default;

// When claimFor reports that a claim is due, runs a DELETE that matches no row. It changes
// nothing, yet as a write statement it makes SQLite take the write lock, so a conflict shows up
// here rather than after rows have been read.
void TableFile::claim()
{
    if (!m_schema.database.claimFor(m_schema.name))
        return;
    try {
        (*m_cached)("DELETE FROM " + m_table + " WHERE 0").run();
    } catch (...) {
        // The claim was noted before the lock was obtained, so a failure has to take it back.
        m_schema.database.unclaim(m_schema.name);
        throw;
    }
}

bool TableFile::replaced() const
{
    return m_schema.database.replaced(m_schema.name);
}

// An order without keys is plain rowid order; the methods that look at the first key, such as
// nearest, need at least one.
void TableFile::setOrder(const IndexInfo& order)
{
    m_order = order;
}

void TableFile::setVisibility(std::vector<Condition> conditions)
{
    m_visibility = std::move(conditions);
}

// Sorting and comparing both use this expression. If their collations differed, a "greater than"
// condition could skip or repeat rows of the sorted view.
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
    // Reading backward flips each key: a descending key becomes ASC, an ascending one DESC.
    for (const IndexInfo::Key& key : m_order.keys)
        sql += keySql(key) + (key.descending != backward ? " DESC, " : " ASC, ");
    // The rowid breaks ties between equal keys, so the order is total and the backward order is
    // its exact mirror. following() relies on both.
    return sql + (backward ? "rowid DESC" : "rowid ASC");
}

// The parameters are those of the conditions in order, then the limit. The slices append an
// OFFSET, whose parameter comes after it.
QByteArray TableFile::selectSql(const std::vector<const Condition*>& conditions, Direction direction) const
{
    return "SELECT rowid, " + m_columnList + " FROM " + m_table + whereSql(conditions) + " ORDER BY "
        + orderSql(direction) + " LIMIT ?";
}

// Leaves index at the next free parameter, where the callers go on with the limit. The conditions
// must be the same list, in the same order, that built the SQL.
void TableFile::bindAll(sqlite::Statement& statement, const std::vector<const Condition*>& conditions,
                        int& index) const
{
    for (const Condition* condition : conditions)
        for (const auto& [kind, value] : condition->binds)
            value::bind(statement, index++, kind, value);
}

// Keeps each value by the type SQLite stored it with, not by the column's field kind. The kind is
// applied later, in decode, while update and remove need the stored form to recognise the record.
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
        // Takes both text and blobs, with an explicit length so that a zero byte does not cut the
        // value short.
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

// The reverse of decode; values must hold an entry for every column, in the order of m_columns.
Row TableFile::encode(std::int64_t rowid, const std::vector<QVariant>& values) const
{
    RowBuilder row(rowid, m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i)
        row.addValue(m_columns[i].kind, values[i]);
    return row.take();
}

// In SQL "= NULL" is never true, so a blank needs IS NULL, which takes no bind.
Condition TableFile::equal(const IndexInfo::Key& key, const QVariant& value) const
{
    const Column& column = m_columns[size_t(key.column)];
    if (value.isNull())
        return {column.quoted + " IS NULL", {}};
    return {keySql(key) + " = ?", {{column.kind, value}}};
}

// Returns the ranges separately, in the order they are to be read, instead of joining them with
// OR. Going down from 5 gives "< 5" and then IS NULL, since a comparison never matches a NULL;
// going down past a blank, with the blank itself excluded, gives no range at all.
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

// The pointers refer to m_visibility and to the caller's position, so the result must not outlive
// either, nor a call of setVisibility.
std::vector<const Condition*> TableFile::visibleAnd(const Condition* position) const
{
    std::vector<const Condition*> conditions;
    for (const Condition& condition : m_visibility)
        conditions.push_back(&condition);
    if (position)
        conditions.push_back(position);
    return conditions;
}

// The row-reading core behind first, read and the single-row lookups. A null position reads from
// the start of the view in the given direction.
std::vector<Row> TableFile::readOne(const Condition* position, Direction direction, int limit)
{
    claim();
    const std::vector<const Condition*> conditions = visibleAnd(position);

    sqlite::Statement& statement = (*m_cached)(selectSql(conditions, direction));
    // The statement stays in the cache after this call; resetting it on every way out, exceptions
    // included, ends its read and leaves it ready for the next use.
    sqlite::ResetOnExit resetting(statement);
    int index = 1;
    bindAll(statement, conditions, index);
    statement.bind(index, std::int64_t(limit));
    std::vector<Row> rows;
    while (statement.step())
        rows.push_back(rowFrom(statement));
    return rows;
}

// Simply appends the results, so the alternatives must not overlap and must come nearest first.
// With a limit of 10 and 4 rows from the first, the second is asked for 6; once the limit is
// reached the rest are not run.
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

// Works from the values in the row alone, so the row may have been changed or deleted in the file
// since. Ordered by A and B ascending, going forward from A = 1, B = 2, rowid 7 gives "A = 1 AND B
// = 2 AND rowid > 7", then "A = 1 AND B > 2", then "A > 1". These do not overlap and run nearest
// first, as read() requires.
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
    // Rowids rise going forward whatever the direction of the keys, matching the tie-break in
    // orderSql.
    sameKeys.push_back({forward ? "rowid > ?" : "rowid < ?", {{FieldKind::Integer, QVariant::fromValue(from.rowid())}}});
    alternatives.push_back(conjunction(sameKeys));
    for (size_t level = keys.size(); level-- > 0;) {
        const std::vector<Condition> prefix(equalKeys.begin(), equalKeys.begin() + std::ptrdiff_t(level));
        // Going forward over a descending key, or backward over an ascending one, means going down
        // in value.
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

// Finds the first row at or past the probe in the view's order; on a descending key that means
// going down, to values at or below it. The order must have a key, as front() is taken without a
// test.
std::optional<Row> TableFile::nearest(const QVariant& probe)
{
    const IndexInfo::Key& key = m_order.keys.front();
    std::vector<Row> rows = read(beyond(key, probe, !key.descending, true), Direction::Forward, 1);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// Takes the leading keys only: there may be fewer values than keys but never more. No values give
// an empty condition, which every visible row meets.
Condition TableFile::keysEqual(const QVariantList& values) const
{
    std::vector<Condition> parts;
    for (qsizetype i = 0; i < values.size(); ++i)
        parts.push_back(equal(m_order.keys[size_t(i)], values[i]));
    return conjunction(parts);
}

// Treats a blank as an empty text or as zero, so a NULL number passes "< 5", which a bare
// comparison would not let through. The operators are picked by the number of op, so their order
// must follow that of the enum.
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
    // Compared in the collation of an index that the column leads, so the
    // index finds it; ours is equal only for identical texts.
    QByteArray compared = target.quoted;
    // The first index with a collation of its own settles it. Indexes led by this column in BINARY
    // are passed over, since they need no COLLATE clause.
    for (const IndexInfo& index : m_indexes) {
        if (!index.keys.empty() && index.keys.front().column == column && !index.keys.front().collation.isEmpty()) {
            compared += " COLLATE " + index.keys.front().collation;
            break;
        }
    }
    const Condition equals = value.isNull() ? Condition{target.quoted + " IS NULL", {}}
                                            : Condition{compared + " = ?", {{target.kind, value}}};
    // Goes through readOne, so among several matches the first in the current order is returned,
    // and hidden rows are not found.
    std::vector<Row> rows = readOne(&equals, Direction::Forward, 1);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// Gives nothing both for a row that is gone and for one the visibility conditions hide; storedRow
// tells these apart.
std::optional<Row> TableFile::visibleRow(std::int64_t rowid)
{
    const Condition byRowid{"rowid = ?", {{FieldKind::Integer, QVariant::fromValue(rowid)}}};
    std::vector<Row> rows = readOne(&byRowid, Direction::Forward, 1);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// Leaves the visibility conditions out, so it also finds a row that the view does not show.
std::optional<Row> TableFile::storedRow(std::int64_t rowid)
{
    claim();
    sqlite::Statement& statement = (*m_cached)("SELECT rowid, " + m_columnList + " FROM " + m_table + " WHERE rowid = ?");
    sqlite::ResetOnExit resetting(statement);
    statement.bind(1, rowid);
    if (!statement.step())
        return std::nullopt;
    return rowFrom(statement);
}

int TableFile::countWhere(const Condition* position)
{
    claim();
    const std::vector<const Condition*> conditions = visibleAnd(position);
    sqlite::Statement& statement = (*m_cached)("SELECT count(*) FROM " + m_table + whereSql(conditions));
    sqlite::ResetOnExit resetting(statement);
    int index = 1;
    bindAll(statement, conditions, index);
    // A count without grouping yields exactly one row, even over an empty table, so the result of
    // step needs no test.
    statement.step();
    return int(statement.int64(0));
}

int TableFile::count()
{
    return countWhere(nullptr);
}

// The alternatives of following() do not overlap, so their counts can be added without counting a
// row twice. Each one is a separate statement, and the row itself is not counted.
int TableFile::countBefore(const Row& row)
{
    int before = 0;
    for (const Condition& alternative : following(row, Direction::Backward))
        before += countWhere(&alternative);
    return before;
}

// SQLite walks over the skipped rows, so the cost grows with the offset; after() avoids this by
// starting from a known row.
std::vector<Row> TableFile::slice(int offset, int limit)
{
    claim();
    const std::vector<const Condition*> conditions = visibleAnd(nullptr);
    sqlite::Statement& statement = (*m_cached)(selectSql(conditions, Direction::Forward) + " OFFSET ?");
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

// Offset 0 is the last visible row, and the rows come last first.
std::vector<Row> TableFile::sliceBackward(int offset, int limit)
{
    claim();
    const std::vector<const Condition*> conditions = visibleAnd(nullptr);
    sqlite::Statement& statement = (*m_cached)(selectSql(conditions, Direction::Backward) + " OFFSET ?");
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

// Returns -1 when there is no such column; callers have to test for that before using it as an
// index.
int TableFile::autoIncColumn() const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].kind == FieldKind::AutoInc)
            return int(i);
    return -1;
}

// Writes the new number into values, replacing what the caller had there. The claim comes before
// the number is worked out, so reading the highest number and storing the row happen under the
// same claim.
std::int64_t TableFile::insert(std::vector<QVariant>& values)
{
    claim();
    const int numbered = autoIncColumn();
    std::int64_t number = 0;
    if (numbered >= 0) {
        // The file's user_version remembers the last number given, so numbers of deleted records
        // do not come back: with 12 remembered and 9 the highest still stored, the new record gets
        // 13. Taking the maximum of both also covers records numbered above the remembered value.
        sqlite::Statement& given = (*m_cached)("PRAGMA " + m_prefix + "user_version");
        sqlite::Statement& highest =
            (*m_cached)("SELECT max(" + m_columns[size_t(numbered)].quoted + ") FROM " + m_table);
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
        (*m_cached)("INSERT INTO " + m_table + " (" + m_columnList + ") VALUES (" + placeholders + ')');
    for (size_t i = 0; i < m_columns.size(); ++i)
        value::bind(statement, int(i) + 1, m_columns[i].kind, values[i]);
    statement.run();
    // Has to be read right after the insert, before another insert on this connection replaces it.
    const std::int64_t rowid = m_db.lastInsertRowid();
    if (numbered >= 0)
        m_db.exec("PRAGMA " + m_prefix + "user_version = " + QByteArray::number(number));
    return rowid;
}

// The column still holds the bytes it held when read: NULL-safe, and
// compared as stored, without a collation that would let another text pass.
QByteArray TableFile::storedEqual(size_t column) const
{
    // The COLLATE belongs to the parameter, but an explicit collation on either side overrides the
    // column's own, so "abc" and "ABC" differ even in a column that ignores case.
    return m_columns[column].quoted + " IS ? COLLATE BINARY";
}

// Binds by the type that was stored, not by the field's kind, so even a value that does not fit
// its field is compared in the form it was read. A stored NULL ends in the default branch.
void TableFile::bindStored(sqlite::Statement& statement, int index, const Row& row, size_t column) const
{
    const QVariant stored = row.stored(column);
    switch (stored.typeId()) {
    case QMetaType::LongLong:
        statement.bind(index, std::int64_t(stored.toLongLong()));
        break;
    case QMetaType::Double:
        statement.bind(index, stored.toDouble());
        break;
    case QMetaType::QByteArray:
        statement.bindUtf8(index, stored.toByteArray());
        break;
    default:
        statement.bindNull(index);
    }
}

// Checks only the columns it writes plus the code, so changes made elsewhere to other columns are
// kept. With two columns written, parameters 1 and 2 are the new values, 3 the rowid, 4 and 5 the
// old values, and 6 the code.
void TableFile::update(const Row& read, const std::vector<QVariant>& values, const std::vector<bool>& changed)
{
    claim();
    QByteArray assignments;
    QByteArray checks = "rowid = ?";
    std::vector<size_t> written;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (!changed[i] || m_columns[i].kind == FieldKind::AutoInc)
            continue;
        assignments += (assignments.isEmpty() ? "" : ", ") + m_columns[i].quoted + " = ?";
        checks += " AND " + storedEqual(i);
        written.push_back(i);
    }
    // Nothing to write means success, without looking whether the record is still stored.
    if (written.empty())
        return;
    // SQLite can give a deleted row's rowid to a new record; the code tells the two apart.
    const int code = autoIncColumn();
    if (code >= 0)
        checks += " AND " + storedEqual(size_t(code));
    sqlite::Statement& statement = (*m_cached)("UPDATE " + m_table + " SET " + assignments + " WHERE " + checks);
    int index = 1;
    for (size_t column : written)
        value::bind(statement, index++, m_columns[column].kind, values[column]);
    statement.bind(index++, read.rowid());
    for (size_t column : written)
        bindStored(statement, index++, read, column);
    if (code >= 0)
        bindStored(statement, index, read, size_t(code));
    statement.run();
    // The rowid limits the update to one row, so any other count means that the row is gone or a
    // checked value differs. The count must be read before another write on the connection.
    if (m_db.changes() != 1)
        throw RecordChanged();
}

// Unlike update, compares every column, so a change anywhere in the record refuses the deletion.
void TableFile::remove(const Row& read)
{
    claim();
    QByteArray checks = "rowid = ?";
    for (size_t i = 0; i < m_columns.size(); ++i)
        checks += " AND " + storedEqual(i);
    sqlite::Statement& statement = (*m_cached)("DELETE FROM " + m_table + " WHERE " + checks);
    statement.bind(1, read.rowid());
    // Parameter 1 is the rowid, so column i goes to parameter i + 2.
    for (size_t i = 0; i < m_columns.size(); ++i)
        bindStored(statement, int(i) + 2, read, i);
    statement.run();
    if (m_db.changes() != 1)
        throw RecordChanged();
}

// Gives nothing both when the table has no numbered column and when this row's number is blank.
std::optional<int> TableFile::codeOf(const Row& row) const
{
    const int code = autoIncColumn();
    if (code < 0)
        return std::nullopt;
    const QVariant value = row.value(size_t(code), FieldKind::AutoInc);
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

} // namespace dataset
