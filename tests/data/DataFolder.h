#pragma once

// A temporary data folder holding the six main tables, and the data module
// made in it the way the program makes it: from the current directory.

#include <TableFiles.h>

#include <data/DataModuloForm.h>
#include <data/TableDefinitions.h>

#include <dataset/Table.h>

#include <QDate>
#include <QDir>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace datafolder {

// Switches the current directory for as long as it lives.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const QString& path)
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~CurrentDirectory() { QDir::setCurrent(m_previous); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    QString m_previous;
};

// Every stored record of a table file in the order of its rowids, each
// field as "name=value", so that two readings show any change.
inline QStringList tableContents(const QString& directory, const QString& fileName)
{
    dataset::Table table(QStringLiteral("Reader"));
    table.setDirectory(directory);
    table.setFileName(fileName);
    table.setReadOnly(true);
    table.open();
    QStringList records;
    for (; !table.eof(); table.next()) {
        QStringList values;
        for (const dataset::Field* field : table.fields())
            values << field->name() + u'=' + (field->isNull() ? QStringLiteral("(blank)") : field->asString());
        records << values.join(u'|');
    }
    return records;
}

using Values = QHash<QString, QVariant>;

// A record of `table` as TableFiles takes it: a value per field in the
// table's order, blank where `values` names none.
inline QVariantList record(const QString& table, const Values& values)
{
    QVariantList row;
    for (const dataset::FieldDef& field : tables::mainTable(table).schema.fields)
        row << values.value(field.name);
    return row;
}

// Codes 1, 2, 3 in this order; blank counters on the first and the third.
inline QList<QVariantList> sampleBooks()
{
    return {record(QStringLiteral("Livro"), {{QStringLiteral("Título"), QStringLiteral("Vidas Secas")}}),
            record(QStringLiteral("Livro"),
                   {{QStringLiteral("Título"), QStringLiteral("Dom Casmurro")},
                    {QStringLiteral("Retirada"), false},
                    {QStringLiteral("Contador"), 4}}),
            record(QStringLiteral("Livro"), {{QStringLiteral("Título"), QStringLiteral("Iracema")}})};
}

inline QList<QVariantList> sampleBorrowers()
{
    return {record(QStringLiteral("Cliente"), {{QStringLiteral("Nome"), QStringLiteral("Carla Dias")}}),
            record(QStringLiteral("Cliente"),
                   {{QStringLiteral("Nome"), QStringLiteral("Ana Souza")}, {QStringLiteral("Contador"), 2}}),
            record(QStringLiteral("Cliente"), {{QStringLiteral("Nome"), QStringLiteral("Bruno Lima")}})};
}

inline QList<QVariantList> sampleAuthors()
{
    return {record(QStringLiteral("Autor"), {{QStringLiteral("Autor"), QStringLiteral("Machado de Assis")}}),
            record(QStringLiteral("Autor"), {{QStringLiteral("Autor"), QStringLiteral("José de Alencar")}})};
}

inline QList<QVariantList> sampleStyles()
{
    return {record(QStringLiteral("Estilo"), {{QStringLiteral("Estilo"), QStringLiteral("Romance")}}),
            record(QStringLiteral("Estilo"), {{QStringLiteral("Estilo"), QStringLiteral("Poesia")}})};
}

struct DataFolder {
    testsupport::TableFiles files;

    // The six files, with the sample rows, except those named in `skip`.
    explicit DataFolder(const QStringList& skip = {})
    {
        for (const tables::TableDefinition& definition : tables::mainTables())
            if (!skip.contains(definition.schema.name))
                files.create(definition.fileName, definition.schema, rowsOf(definition.schema.name));
    }

    static QList<QVariantList> rowsOf(const QString& table)
    {
        if (table == QStringLiteral("Livro"))
            return sampleBooks();
        if (table == QStringLiteral("Cliente"))
            return sampleBorrowers();
        if (table == QStringLiteral("Autor"))
            return sampleAuthors();
        if (table == QStringLiteral("Estilo"))
            return sampleStyles();
        return {};
    }

    std::unique_ptr<TDataModulo> makeModule() const
    {
        CurrentDirectory here(files.directory());
        return std::make_unique<TDataModulo>();
    }

    QStringList contents(const QString& fileName) const { return tableContents(files.directory(), fileName); }

    QHash<QString, QStringList> everything() const
    {
        QHash<QString, QStringList> all;
        for (const tables::TableDefinition& definition : tables::mainTables())
            all.insert(definition.fileName, contents(definition.fileName));
        return all;
    }
};

} // namespace datafolder
