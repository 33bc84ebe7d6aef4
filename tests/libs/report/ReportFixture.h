/*
 * Builds a complete report over real table files: schemas, functions that make rows, and a Library
 * that ties them together. Its constructor creates the files, sets up directory, file name, fields
 * and index, opens both tables and only then calls define(), which binds the report's elements to
 * them. The report's clock holds the Library's address, so a Library must stay where it was built.
 */
#pragma once

// A library's record and a book table with a field of every kind, and a
// report over the books laid out like the program's book reports.

#include <TableFiles.h>

#include <dataset/Table.h>
#include <report/Report.h>

#include <QDateTime>

namespace reporttest {

inline dataset::TableSchema bookSchema()
{
    using dataset::FieldKind;
    // The order of the fields is also the order of the values in book(); a change here needs the
    // same change there.
    return {QStringLiteral("Livro"),
            {{QStringLiteral("Título"), FieldKind::Text, 40},
             {QStringLiteral("Codigo"), FieldKind::AutoInc},
             {QStringLiteral("Retirada"), FieldKind::Boolean},
             {QStringLiteral("Contador"), FieldKind::Integer},
             {QStringLiteral("Aquisicao"), FieldKind::Date},
             {QStringLiteral("Valor"), FieldKind::Currency},
             {QStringLiteral("CEP"), FieldKind::Text, 9}},
            {{QStringLiteral("ititulo"), {{QStringLiteral("Título")}}},
             {QStringLiteral("icontador"), {{QStringLiteral("Contador"), true}}}}};
}

// Gives the zero-based position of a field, as used in a row from book(): "Codigo" is 1. The name
// must match exactly, accents and case included; an unknown name gives -1.
inline qsizetype bookColumn(const QString& field)
{
    const auto fields = bookSchema().fields;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].name == field)
            return i;
    return -1;
}

inline dataset::TableSchema librarySchema()
{
    return {QStringLiteral("Biblioteca"), {{QStringLiteral("Nome"), dataset::FieldKind::Text, 40}}, {}};
}

// Title, code (numbered), on loan, counter, acquisition, value, CEP.
inline QVariantList book(const QString& title, const QVariant& onLoan = false, const QVariant& counter = 0,
                         const QVariant& acquired = QDate(2024, 3, 5), const QVariant& value = 12.5,
                         const QVariant& cep = QStringLiteral("12345-678"))
{
    // The second value stays invalid because Codigo is an AutoInc field.
    return {title, {}, onLoan, counter, acquired, value, cep};
}

inline QList<QVariantList> numberedBooks(int count)
{
    QList<QVariantList> rows;
    // Padding to five digits makes text order equal number order: "Livro 00002" comes before
    // "Livro 00010", whereas "Livro 10" would come before "Livro 2". Even numbers are on loan and
    // the counter equals the number, so row 3 is "Livro 00003", false, 3. A count of 0 gives no
    // rows.
    for (int i = 1; i <= count; ++i)
        rows << book(QStringLiteral("Livro %1").arg(i, 5, 10, QLatin1Char('0')), i % 2 == 0, i);
    return rows;
}

// Detail band of 21.17 mm: twelve books a page under a 17.73 mm header.
struct Library {
    // Members are destroyed in reverse order, so the files outlast the tables, and the tables
    // outlast the report that uses them.
    testsupport::TableFiles files;
    dataset::Table books{QStringLiteral("Livro")};
    dataset::Table library{QStringLiteral("Biblioteca")};
    report::Report report;
    // A fixed moment makes the printed date and time predictable.
    QDateTime moment{QDate(2025, 7, 14), QTime(9, 5, 7)};
    // Goes up by one each time the report asks for the time, so a test can tell how often it did.
    int clockReadings = 0;

    explicit Library(const QList<QVariantList>& rows = numberedBooks(3),
                     const QString& libraryName = QStringLiteral("Biblioteca Municipal"))
    {
        files.create(QStringLiteral("Livro.DB"), bookSchema(), rows);
        // An empty name creates the table without a record, not with a record whose name is blank.
        files.create(QStringLiteral("Biblioteca.db"), librarySchema(),
                     libraryName.isEmpty() ? QList<QVariantList>{} : QList<QVariantList>{{libraryName}});
        books.setDirectory(files.directory());
        books.setFileName(QStringLiteral("Livro.DB"));
        // CEP is the only field given a non-empty second argument here.
        for (const dataset::FieldDef& def : bookSchema().fields)
            books.addField(def, def.name == QLatin1String("CEP") ? QStringLiteral("99999-999;1;_") : QString());
        books.setIndexName(QStringLiteral("ititulo"));
        library.setDirectory(files.directory());
        library.setFileName(QStringLiteral("Biblioteca.db"));
        books.open();
        library.open();
        define();
    }

    void define()
    {
        using report::Band;
        using report::Element;
        report.setDataSet(&books);
        report.setReportTitle(QStringLiteral("Livros"));
        // Capturing `this` lets a test change `moment` after construction and have the report use
        // the new value.
        report.setClock([this] {
            ++clockReadings;
            return moment;
        });
        // Elements are added through the returned reference, not to the temporary band passed in.
        Band& header = report.setPageHeader(Band(QStringLiteral("QRBand1"), Band::Type::PageHeader, 17.73));
        header.add(Element::label(QStringLiteral("QRLabel1"), QStringLiteral("Relatório Livros"), 1.06, 2.12));
        header.add(Element::dateTime(QStringLiteral("QRSysData1"), 158.75, 2.12));
        // This field reads the library table, while the report's data set is the book table.
        header.add(Element::dataField(QStringLiteral("QRDBText1"), library, QStringLiteral("Nome"), 1.06, 6.35));
        header.add(Element::horizontalRule(QStringLiteral("QRShape1"), 0, 14.02, 188.12, 2.38));
        // Twelve bands take 254.04 mm, with the header 271.77 mm; a thirteenth would need 292.94
        // mm.
        Band& detail = report.setDetail(Band(QStringLiteral("QRBand2"), Band::Type::Detail, 21.17));
        detail.add(Element::label(QStringLiteral("QRLabel2"), QStringLiteral("Título"), 2.12, 0));
        detail.add(Element::dataField(QStringLiteral("QRDBText2"), books, QStringLiteral("Título"), 25.66, 0));
        detail.add(Element::label(QStringLiteral("QRLabel3"), QStringLiteral("Aquisição"), 129.12, 0));
        detail.add(Element::dataField(QStringLiteral("QRDBText3"), books, QStringLiteral("Aquisicao"), 148.17, 0));
        // Labels stand at 2.12 and 129.12 with their values at 25.66 and 148.17; the lines are
        // about 4.23 apart.
        detail.add(Element::label(QStringLiteral("QRLabel4"), QStringLiteral("Retirado"), 129.12, 4.23));
        detail.add(Element::dataField(QStringLiteral("QRDBText4"), books, QStringLiteral("Retirada"), 148.17, 4.23));
        detail.add(Element::label(QStringLiteral("QRLabel5"), QStringLiteral("Valor"), 2.12, 8.47));
        // The only element with a font of its own; the others use the default.
        detail.add(Element::dataField(QStringLiteral("QRDBText5"), books, QStringLiteral("Valor"), 25.66, 8.47,
                                      report::Font{QStringLiteral("MS Sans Serif"), 10, false}));
        detail.add(Element::label(QStringLiteral("QRLabel6"), QStringLiteral("Retiradas"), 129.12, 8.47));
        detail.add(Element::dataField(QStringLiteral("QRDBText6"), books, QStringLiteral("Contador"), 148.17, 8.47));
        detail.add(Element::label(QStringLiteral("QRLabel7"), QStringLiteral("CEP"), 2.12, 12.70));
        detail.add(Element::dataField(QStringLiteral("QRDBText7"), books, QStringLiteral("CEP"), 25.66, 12.70));
    }

    // Reads the live field, so the answer follows the record the book table is on.
    QString title() const { return books.field(QStringLiteral("Título")).asString(); }
};

} // namespace reporttest
