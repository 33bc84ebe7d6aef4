#pragma once

// The records the loan and return window tests add to the sample folder: a
// fourth book, and a stored loan of the first book, which is on loan.

#include <DataFolder.h>

namespace loanfixture {

inline void addLoanRecords(datafolder::DataFolder& folder)
{
    using datafolder::record;
    folder.files.append(QStringLiteral("Livro.DB"),
        {record(QStringLiteral("Livro"), {{QStringLiteral("Título"), QStringLiteral("Angústia")}})});
    const QString books = QStringLiteral("Livro.DB");
    // Vidas Secas (code 1) is out with Carla Dias (code 1).
    dataset::Table book(QStringLiteral("Fixture"));
    book.setDirectory(folder.files.directory());
    book.setFileName(books);
    book.open();
    book.edit();
    book.field(QStringLiteral("Retirada")).setValue(true);
    book.field(QStringLiteral("Contador")).setValue(1);
    book.post();
    folder.files.append(QStringLiteral("Retirada.DB"),
        {record(QStringLiteral("Retirada"),
            {{QStringLiteral("CCliente"), QStringLiteral("1")}, {QStringLiteral("Clivro"), QStringLiteral("1")},
                {QStringLiteral("DataRetirada"), QDate(2024, 2, 1)},
                {QStringLiteral("DataEntrega"), QDate(2024, 2, 15)}, {QStringLiteral("Valor"), 1.5},
                {QStringLiteral("Retirada"), true}, {QStringLiteral("Titulo"), QStringLiteral("Vidas Secas")},
                {QStringLiteral("Nome"), QStringLiteral("Carla Dias")}})});
}

} // namespace loanfixture
