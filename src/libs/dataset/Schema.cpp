/*
 * Turns a table description into a new SQLite file and maps field kinds to the column types
 * declared in it. createTableFile builds the table's SQL with columnType, then runs it and one
 * CREATE INDEX for each index inside a single transaction. parseColumnType goes the other way,
 * from a declared type to a kind and size. The two mappings must change together, or a file
 * written here could no longer be read back.
 */
#include "Schema.h"

#include "Collation_p.h"
#include "Errors.h"
#include "Sql_p.h"
#include "Sqlite_p.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace dataset {

namespace {

// Gives createTableFile the field's own spelling and kind, whatever case the index used for the
// name.
const FieldDef& findDef(const TableSchema& schema, const QString& name)
{
    for (const FieldDef& def : schema.fields)
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return def;
    throw DatabaseError(QStringLiteral("Index field '%1' is not a field of table %2").arg(name, schema.name));
}

} // namespace

QString columnType(const FieldDef& field)
{
    switch (field.kind) {
    case FieldKind::Text:
        return QStringLiteral("VARCHAR(%1)").arg(field.size);
    case FieldKind::Date:
        return QStringLiteral("DATE");
    case FieldKind::AutoInc:
        return QStringLiteral("AUTOINC");
    case FieldKind::Integer:
        return QStringLiteral("LONG");
    case FieldKind::Boolean:
        return QStringLiteral("LOGICAL");
    case FieldKind::Currency:
        return QStringLiteral("MONEY");
    }
    return {};
}

// A trimmed " varchar ( 30 ) " gives Text and 30. "VARCHAR(0)" returns false after kind and size
// have been written, and so does a number too large for int, so the outputs count only when the
// result is true.
bool parseColumnType(const QString& declared, FieldKind& kind, int& size)
{
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString type = declared.trimmed();
    if (const auto match = varchar.match(type); match.hasMatch()) {
        kind = FieldKind::Text;
        size = match.captured(1).toInt();
        return size > 0;
    }
    static const std::pair<const char*, FieldKind> names[] = {
        {"DATE", FieldKind::Date},       {"AUTOINC", FieldKind::AutoInc}, {"LONG", FieldKind::Integer},
        {"LOGICAL", FieldKind::Boolean}, {"MONEY", FieldKind::Currency},
    };
    for (const auto& [name, candidate] : names) {
        if (type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            kind = candidate;
            size = 0;
            return true;
        }
    }
    return false;
}

void createTableFile(const QString& path, const TableSchema& schema)
{
    // Create mode opens a file that is already there, so the refusal has to come before the
    // connection.
    if (QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("File already exists: %1").arg(path));

    QByteArray create = "CREATE TABLE " + sql::quoted(schema.name) + " (";
    for (qsizetype i = 0; i < schema.fields.size(); ++i) {
        const FieldDef& field = schema.fields[i];
        create += (i ? ", " : "") + sql::quoted(field.name) + ' ' + columnType(field).toUtf8();
    }
    create += ')';

    sqlite::Connection db(path, sqlite::Connection::Mode::Create);
    // SQLite cannot change the journal mode inside a transaction, so this comes before it begins.
    db.exec("PRAGMA journal_mode=DELETE");
    // Declared after db, so that it is destroyed first and can still roll back on an open
    // connection.
    sqlite::Transaction transaction(db);
    db.exec(create);
    for (const IndexDef& index : schema.indexes) {
        QByteArray columns;
        for (const IndexColumn& column : index.columns) {
            const FieldDef& def = findDef(schema, column.field);
            if (!columns.isEmpty())
                columns += ", ";
            columns += sql::quoted(def.name);
            // SQLite's grammar wants COLLATE before DESC.
            if (def.kind == FieldKind::Text)
                columns += QByteArray(" COLLATE ") + foldCollationName;
            if (column.descending)
                columns += " DESC";
        }
        db.exec("CREATE INDEX " + sql::quoted(index.name) + " ON " + sql::quoted(schema.name) + " (" + columns + ')');
    }
    transaction.commit();
}

} // namespace dataset
