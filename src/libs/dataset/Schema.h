#pragma once

#include <QList>
#include <QString>

namespace dataset {

// The six kinds of field, each with its own blank value and column type.
enum class FieldKind { Text, Date, AutoInc, Integer, Boolean, Currency };

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0; // characters, for text fields only
};

struct IndexColumn {
    QString field;
    bool descending = false;
};

struct IndexDef {
    QString name;
    QList<IndexColumn> columns;
};

struct TableSchema {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
};

// The declared column type that carries a field's kind and size in the file:
// VARCHAR(n), DATE, AUTOINC, LONG, LOGICAL, MONEY.
QString columnType(const FieldDef& field);
// Reads a declared column type back; false when it names none of the kinds.
bool parseColumnType(const QString& declared, FieldKind& kind, int& size);

// Creates a new table file holding `schema`; text index columns get the
// engine's collation. Fails when the file exists already.
void createTableFile(const QString& path, const TableSchema& schema);

} // namespace dataset
