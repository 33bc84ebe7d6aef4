#pragma once

// What the circulation benchmark and the crash helper share: a data folder of
// the six table files with generated books and borrowers, and one loan or
// one return made through the data module as the two windows make them.

#include <data/DataModuloForm.h>
#include <data/LoanReturn.h>
#include <data/TableDefinitions.h>

#include <RawFile.h>

#include <dataset/Schema.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include <random>

namespace circulation {

// The six files in `folder`, with `books` books and `borrowers` borrowers,
// numbered from 1, none on loan, every counter 0.
inline void makeFolder(const QString& folder, int books, int borrowers)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    for (const tables::TableDefinition& table : tables::mainTables()) {
        QFile::remove(dir.filePath(table.fileName));
        dataset::createTableFile(dir.filePath(table.fileName), table.schema);
    }
    const auto fill = [&](const char* file, const QByteArray& insert, int rows) {
        rawfile::Raw raw(dir.filePath(QString::fromUtf8(file)));
        raw.exec("BEGIN");
        for (int i = 1; i <= rows; ++i)
            raw.exec(QByteArray(insert).replace("%n", QByteArray::number(i)));
        raw.exec("PRAGMA user_version = " + QByteArray::number(rows));
        raw.exec("COMMIT");
    };
    fill("Biblioteca.db", "INSERT INTO Biblioteca (Nome) VALUES ('Biblioteca %n')", 1);
    fill("Livro.DB",
        "INSERT INTO Livro (\"Título\", Codigo, Retirada, Contador, Localizacao) "
        "VALUES ('Livro %n', %n, 0, 0, 'E-%n')",
        books);
    fill("Cliente.DB", "INSERT INTO Cliente (Nome, Ccodigo, Contador) VALUES ('Cliente %n', %n, 0)", borrowers);
}

// Lends a book not on loan, chosen by `random`, to a borrower chosen by it;
// false when every book is out.
inline bool lendOne(TDataModulo& module, std::mt19937& random)
{
    dataset::Table& books = module.Livro;
    const int bookCount = books.recordCount();
    const int first = int(random() % unsigned(bookCount)) + 1;
    int book = 0;
    for (int i = 0; i < bookCount && !book; ++i) {
        const int code = (first - 1 + i) % bookCount + 1;
        if (books.locate(QStringLiteral("Codigo"), code) && !module.LivroRetirada.asBoolean())
            book = code;
    }
    if (!book)
        return false;
    const int borrower = int(random() % unsigned(module.Cliente.recordCount())) + 1;
    module.Retirada.insert();
    module.RetiradaClivro.setValue(QString::number(book));
    module.RetiradaCCliente.setValue(QString::number(borrower));
    module.RetiradaDataRetirada.setValue(QDate(2024, 3, 1));
    module.RetiradaDataEntrega.setValue(QDate(2024, 3, 15));
    module.RetiradaValor.setValue(2.5);
    module.Retirada.post();
    return true;
}

// Returns a stored loan chosen by `random`; false when there is none.
inline bool returnOne(TDataModulo& module, std::mt19937& random)
{
    dataset::Table& loans = module.Retirada;
    const int count = loans.recordCount();
    if (count == 0)
        return false;
    loans.first();
    for (int steps = int(random() % unsigned(count)); steps > 0; --steps)
        loans.next();
    returnCurrentLoan(module);
    return true;
}

} // namespace circulation
