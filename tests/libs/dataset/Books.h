#pragma once

// A small book table shared by the engine's tests.

#include <TableFiles.h>

#include <dataset/DataSource.h>
#include <dataset/Table.h>

#include <memory>

namespace books {

inline dataset::TableSchema schema()
{
    using dataset::FieldKind;
    return {QStringLiteral("Livro"),
            {{QStringLiteral("Título"), FieldKind::Text, 40},
             {QStringLiteral("Localizacao"), FieldKind::Text, 20},
             {QStringLiteral("Codigo"), FieldKind::AutoInc},
             {QStringLiteral("Retirada"), FieldKind::Boolean},
             {QStringLiteral("Contador"), FieldKind::Integer},
             {QStringLiteral("Aquisicao"), FieldKind::Date},
             {QStringLiteral("Valor"), FieldKind::Currency}},
            {{QStringLiteral("Ititulo"), {{QStringLiteral("Título")}}},
             {QStringLiteral("icodigo"), {{QStringLiteral("Codigo")}}},
             {QStringLiteral("icontador"), {{QStringLiteral("Contador"), true}}},
             {QStringLiteral("iLocalizacao"), {{QStringLiteral("Localizacao")}}}}};
}

// Title, location, code (numbered), on loan, counter.
inline QList<QVariantList> rows()
{
    return {
        {QStringLiteral("Dom Casmurro"), QStringLiteral("A-01"), {}, true, 3},
        {QStringLiteral("árvore da vida"), QStringLiteral("B-02"), {}, false, 1},
        {QStringLiteral("Iracema"), QStringLiteral("A-02"), {}, QVariant(), QVariant()},
        {QStringLiteral("Capitães da Areia"), QStringLiteral("C-01"), {}, false, 5},
        {QStringLiteral("Memórias Póstumas"), QStringLiteral("B-01"), {}, true, 2},
    };
}

// The titles in title order: case and accents set aside, then exact text.
inline QStringList titlesInOrder()
{
    return {QStringLiteral("árvore da vida"), QStringLiteral("Capitães da Areia"), QStringLiteral("Dom Casmurro"),
            QStringLiteral("Iracema"), QStringLiteral("Memórias Póstumas")};
}

// A data directory with "Livro.DB" and a table bound to it, not yet open,
// with a data source on it.
struct Fixture {
    testsupport::TableFiles files;
    std::unique_ptr<dataset::Table> table;
    dataset::DataSource source;

    explicit Fixture(const QList<QVariantList>& content = rows(), const QString& index = QStringLiteral("Ititulo"))
    {
        files.create(QStringLiteral("Livro.DB"), schema(), content);
        table = std::make_unique<dataset::Table>(QStringLiteral("Livro"));
        table->setDirectory(files.directory());
        table->setFileName(QStringLiteral("Livro.DB"));
        table->setIndexName(index);
        source.setTable(table.get());
    }

    dataset::Table& open()
    {
        table->open();
        return *table;
    }

    QString title() const { return table->field(QStringLiteral("Título")).asString(); }

    // Every title from the current record to the end.
    QStringList walk() const
    {
        QStringList titles;
        while (!table->eof()) {
            titles << title();
            table->next();
        }
        return titles;
    }
};

} // namespace books
