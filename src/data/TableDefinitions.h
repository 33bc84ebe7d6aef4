#pragma once

#include <dataset/Schema.h>

#include <QHash>
#include <QList>
#include <QString>

namespace tables {

// One main table: the file it lives in, its columns and indexes as the
// table-set tool writes them, and the edit masks of its fields.
struct TableDefinition {
    QString fileName;
    dataset::TableSchema schema;
    QHash<QString, QString> editMasks; // by field name
};

// Biblioteca, Cliente, Livro, Autor, Estilo, Retirada: the order in which
// the tables are always opened, closed and reopened.
const QList<TableDefinition>& mainTables();

// One of them by its table name ("Livro"); throws DatabaseError for another name.
const TableDefinition& mainTable(const QString& name);

} // namespace tables
