/*
 * Prints reports from a fixture and checks where their words stand. Most tests go through
 * printed(), which exports a PDF and reads its words back, and then compare phrases at positions
 * given in millimetres; the rule is looked for in a rendered picture. Paint order and fonts don't
 * show in the word list, so nextCaptionCoversALongValue and fonts examine the document from
 * generate() instead. The tables give offsets within a band, to which the tests add margin and
 * detailTop.
 */
#include "PdfPages.h"
#include "ReportFixture.h"

#include <TestApplication.h>

#include <report/Page.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The printed page of each report, read back from its PDF: where every
// caption and field stands, the page header on every page and the rule.
namespace {

// `text` is a UTF-8 literal, decoded with QString::fromUtf8 wherever it is compared or counted.
struct Printed {
    const char* text;
    double left; // mm from the detail band's corner
    double top;
};
using PrintedItems = QList<Printed>;

// The left and top page margin in millimetres. Header positions are counted from this corner.
constexpr double margin = 10.0;
// The top of the first detail band on a page, 27.73 mm from the paper's edge. An item with top
// 2.12 is therefore expected at 29.85 mm.
constexpr double detailTop = margin + 17.73;
constexpr double tolerance = 0.5;

// The time the reports are given as now. Its hour, minute and second are single digits, so the
// printed text also shows the leading zeros. momentText has to be changed along with it.
const QDateTime moment(QDate(2026, 12, 19), QTime(3, 4, 5));
const QString momentText = QStringLiteral("19/12/2026 03:04:05");
const QString libraryName = QStringLiteral("Biblioteca Pública Tomaril");

// Exports a report of the fixture to PDF with the clock fixed; the pages' words.
QList<pdfpages::Page> printed(reportfixture::Fixture& fixture, const QString& form, const QString& pdfFile)
{
    // The report belongs to the fixture's form, so the clock set here stays in force for later
    // runs of the same fixture.
    report::Report& report = *fixture.hosts->byName(form)->QR1;
    report.setClock([] { return moment; });
    const int pages = report.exportPdf(pdfFile);
    // With no pages there is no file to read, and pdftotext would fail on it. The empty list lets
    // the caller's page count comparison report the failure.
    if (pages == 0)
        return {};
    const QList<pdfpages::Page> words = pdfpages::readWords(pdfFile);
    // A mismatch is only a warning here. The callers compare the number of pages found in the file
    // with the number they expect.
    if (words.size() != pages)
        qWarning("the report made %d pages, the file has %d", pages, int(words.size()));
    return words;
}

qsizetype wordCount(const QString& text)
{
    // Skipping empty parts makes an empty text count as 0 words and not 1. "Rua das Flores, 120"
    // counts as 4.
    return text.split(u' ', Qt::SkipEmptyParts).size();
}

// The words of `expected` at (left, top); no word there when it is empty.
QString phraseAt(const pdfpages::Page& page, double left, double top, const QString& expected)
{
    // An empty `expected` still asks for one word, so a word that stands there comes back and the
    // comparison with the empty text fails. Otherwise just as many words are read as expected;
    // samplePage's word count finds any that follow.
    return pdfpages::phraseAt(page, left, top, qMax(wordCount(expected), qsizetype(1)), tolerance);
}

// The page header of a report, checked on one page.
void checkHeader(const pdfpages::Page& page, const QString& heading, double dateTimeLeft, const QString& name)
{
    // A failed QCOMPARE leaves only this function, not the test that called it. A caller that must
    // stop then has to ask QTest::currentTestFailed().
    QCOMPARE(phraseAt(page, margin + 1.06, margin + 2.12, heading), heading);
    QCOMPARE(phraseAt(page, margin + dateTimeLeft, margin + 2.12, momentText), momentText);
    // An empty `name` turns this into a check that no word starts at the name's place.
    QCOMPARE(phraseAt(page, margin + 1.06, margin + 6.35, name), name);
}

// True when the row is dark from `fromMm` to `toMm` across (10 pixels a mm).
bool darkRow(const QImage& image, int row, double fromMm, double toMm)
{
    // Two pixels at each end are left out, where the line's edge may be blurred or rounded. From
    // 10 to 198.12 mm the loop covers pixels 102 to 1978, and a single light one among them makes
    // the row not dark.
    for (int x = int(fromMm * 10) + 2; x < int(toMm * 10) - 2; ++x)
        if (qGray(image.pixel(x, row)) > 128)
            return false;
    return true;
}

} // namespace

// Lets a test table have a column of this type. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PrintedItems)

class LayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void samplePage_data();
    void samplePage();
    void headerOnEveryPage_data();
    void headerOnEveryPage();
    void noPageWithoutRecords_data();
    void noPageWithoutRecords();
    void libraryWithoutItsRecord_data();
    void libraryWithoutItsRecord();
    void blankFields_data();
    void blankFields();
    void nextCaptionCoversALongValue();
    void fonts_data();
    void fonts();

private:
    // One folder serves the whole run and is deleted with the test object. Tests that use a fixed
    // file name write over the file of the row before.
    QTemporaryDir m_output;
};

void LayoutTest::samplePage_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("heading");
    // Counted from the left margin: 160.87 for the library's report and 158.75 for the others.
    QTest::addColumn<double>("dateTimeLeft");
    QTest::addColumn<PrintedItems>("items");

    // The values are those of fullRecords(), the captions the report's own. "Nome" at 4.23, 2.12
    // is expected 14.23 mm from the left edge and 29.85 mm from the top.
    QTest::newRow("library") << "RbibliotecaForm" << "Relatório Biblioteca" << 160.87
                             << PrintedItems{{"Nome", 4.23, 2.12},
                                             {"Biblioteca Pública Tomaril", 21.17, 2.12},
                                             {"Endereço", 4.23, 6.35},
                                             {"Rua das Flores, 120", 21.17, 6.35},
                                             {"Bairro", 4.23, 10.58},
                                             {"Centro", 21.17, 10.58},
                                             {"Cidade", 69.85, 10.58},
                                             {"Campinas", 84.67, 10.58},
                                             {"UF", 137.58, 10.58},
                                             {"SP", 145.52, 10.58},
                                             {"CEP", 4.23, 14.82},
                                             {"13010-000", 21.17, 14.82}};
    // Dates print as day, month and year: the record's QDate(1990, 5, 4) has to appear as
    // "04/05/1990".
    QTest::newRow("borrowers") << "RClienteForm" << "Relatório Clientes por nome" << 158.75
                               << PrintedItems{{"Nome", 0.00, 0.00},          {"Ana Souza", 16.93, 0.00},
                                               {"Endereço", 0.00, 4.23},      {"Av. Brasil, 45", 16.93, 4.23},
                                               {"Bairro", 87.58, 4.23},       {"Jardim", 107.95, 4.23},
                                               {"Cidade", 0.53, 8.20},        {"Santos", 16.93, 8.47},
                                               {"UF", 87.58, 8.47},           {"SP", 107.95, 8.47},
                                               {"CEP", 0.00, 12.70},          {"11010-200", 16.93, 12.70},
                                               {"CGC", 50.80, 12.70},         {"123.456.789-00", 59.27, 12.70},
                                               {"Nascimento", 87.58, 12.70},  {"04/05/1990", 107.95, 12.70},
                                               {"Telefone", 0.00, 16.93},     {"3222-1111", 16.93, 16.93},
                                               {"Fax", 50.80, 16.93},         {"3222-2222", 59.27, 16.93},
                                               {"E-Mail", 87.58, 16.93},      {"ana@exemplo.br", 107.95, 16.93},
                                               {"Cadastro", 144.46, 16.93},   {"15/01/2020", 160.87, 16.93}};
    // The same Cliente record as in the row before, in partly different columns and with its
    // Contador, 7, added.
    QTest::newRow("frequent borrowers")
        << "RClientesFreqForm" << "Relatório Clientes mais frequentes" << 158.75
        << PrintedItems{{"Nome", 0.00, 0.00},         {"Ana Souza", 16.93, 0.00},
                        {"Qtd. de Retiradas", 87.58, 0.00}, {"7", 118.00, 0.00},
                        {"Endereço", 0.00, 4.23},     {"Av. Brasil, 45", 16.93, 4.23},
                        {"Bairro", 87.58, 4.23},      {"Jardim", 118.53, 4.23},
                        {"Cidade", 0.53, 8.20},       {"Santos", 16.93, 8.47},
                        {"UF", 87.58, 8.47},          {"SP", 118.53, 8.47},
                        {"CEP", 0.00, 12.70},         {"11010-200", 16.93, 12.70},
                        {"CGC", 44.45, 12.70},        {"123.456.789-00", 52.92, 12.70},
                        {"Nascimento", 87.58, 12.70}, {"04/05/1990", 118.53, 12.70},
                        {"Telefone", 0.00, 16.93},    {"3222-1111", 16.93, 16.93},
                        {"Fax", 44.45, 16.93},        {"3222-2222", 52.92, 16.93},
                        {"E-Mail", 87.58, 16.93},     {"ana@exemplo.br", 118.53, 16.93},
                        {"Cadastro", 148.70, 16.93},  {"15/01/2020", 165.10, 16.93}};
    // The authors' and styles' reports print one field per record and no caption.
    QTest::newRow("authors") << "RAutorForm" << "Relatório Autores" << 158.75
                             << PrintedItems{{"Machado de Assis", 2.12, 2.12}};
    QTest::newRow("styles") << "REstilosForm" << "Relatório Estilos" << 158.75
                            << PrintedItems{{"Romance", 2.12, 2.12}};
    // The record's number 12.5 has to appear as "R$ 12,50", with a decimal comma and two places.
    // It counts as two words.
    QTest::newRow("loans") << "RRetiradaForm" << "Relatório Retiradas" << 158.75
                           << PrintedItems{{"Cliente", 2.12, 0.00},    {"Ana Souza", 14.82, 0.00},
                                           {"Retirada", 116.42, 0.00}, {"01/12/2026", 131.23, 0.00},
                                           {"Livro", 2.12, 4.23},      {"Dom Casmurro", 14.82, 4.23},
                                           {"Entrega", 116.42, 4.23},  {"08/12/2026", 131.23, 4.23},
                                           {"Valor", 116.42, 8.47},    {"R$ 12,50", 131.23, 8.47}};
    // "True" is the printed form of the record's boolean Retirada. Author and style come from
    // NomeAutor and NomeEstilo in the book's own record.
    QTest::newRow("books by title") << "RLivroForm" << "Relatório Livros" << 158.75
                                    << PrintedItems{{"Título", 2.12, 0.00},      {"Dom Casmurro", 25.66, 0.00},
                                                    {"Aquisição", 129.12, 0.00}, {"20/08/2019", 148.17, 0.00},
                                                    {"Autor", 2.12, 4.23},       {"Machado de Assis", 25.66, 4.23},
                                                    {"Retirado", 129.12, 4.23},  {"True", 148.17, 4.23},
                                                    {"Estilo", 2.12, 8.47},      {"Romance", 25.66, 8.47},
                                                    {"Editora", 129.12, 8.47},   {"Garnier", 148.17, 8.47},
                                                    {"Localização", 2.12, 12.70}, {"A-12", 25.66, 12.70},
                                                    {"Tradutor", 129.12, 12.70}, {"Nenhum", 148.17, 12.70}};
    QTest::newRow("books by location")
        << "RLivroLForm" << "Relatório Livros por Localização" << 158.75
        << PrintedItems{{"Localização", 2.12, 0.00}, {"A-12", 25.66, 0.00},
                        {"Aquisição", 129.12, 0.00}, {"20/08/2019", 148.17, 0.00},
                        {"Título", 2.12, 4.23},      {"Dom Casmurro", 25.66, 4.23},
                        {"Retirado", 129.12, 4.23},  {"True", 148.17, 4.23},
                        {"Autor", 2.12, 8.47},       {"Machado de Assis", 25.66, 8.47},
                        {"Editora", 129.12, 8.47},   {"Garnier", 148.43, 8.47},
                        {"Estilo", 2.12, 12.70},     {"Romance", 25.66, 12.70},
                        {"Tradutor", 129.12, 12.70}, {"Nenhum", 148.17, 12.70}};
    // "4" is the book's Contador. Its caption is the longest, and so starts further left than the
    // others in its column.
    QTest::newRow("most lent books")
        << "RMaisRetiradoForm" << "Relatório Livros mais retirados" << 158.75
        << PrintedItems{{"Título", 2.12, 0.00},       {"Dom Casmurro", 25.66, 0.00},
                        {"Aquisição", 129.12, 0.00},  {"20/08/2019", 147.64, 0.00},
                        {"Autor", 2.12, 4.23},        {"Machado de Assis", 25.66, 4.23},
                        {"Retirado", 131.23, 4.23},   {"True", 147.64, 4.23},
                        {"Estilo", 2.12, 8.47},       {"Romance", 25.66, 8.47},
                        {"Quantidade de Retiradas", 103.72, 8.47}, {"4", 147.64, 8.47},
                        {"Localização", 2.12, 12.70}, {"A-12", 25.66, 12.70}};
}

void LayoutTest::samplePage()
{
    QFETCH(QString, form);
    QFETCH(QString, heading);
    QFETCH(double, dateTimeLeft);
    QFETCH(PrintedItems, items);

    reportfixture::Fixture fixture;
    // Named after the form because the file is used twice, first for its words and later for the
    // picture.
    const QString file = m_output.filePath(form + QStringLiteral(".pdf"));
    const QList<pdfpages::Page> pages = printed(fixture, form, file);
    // This has to come before pages[0] is used: the comparison leaves the test when the list is
    // empty.
    QCOMPARE(pages.size(), 1);
    checkHeader(pages[0], heading, dateTimeLeft, libraryName);
    for (const Printed& item : std::as_const(items))
        QCOMPARE(phraseAt(pages[0], margin + item.left, detailTop + item.top, QString::fromUtf8(item.text)),
                 QString::fromUtf8(item.text));
    // Nothing else is printed: the captions and fields above are every word.
    qsizetype words = wordCount(heading) + wordCount(momentText) + wordCount(libraryName);
    for (const Printed& item : std::as_const(items))
        words += wordCount(QString::fromUtf8(item.text));
    // For the authors' report that is 2 words of heading, 2 of date and time, 3 of the library's
    // name and 3 of "Machado de Assis", so 10. An extra or repeated word anywhere on the page
    // breaks the equality.
    QCOMPARE(pages[0].size(), words);

    // The rule, which has no text: the line across the box's width 15.21 mm
    // below the band's top, and nothing dark just above or below it.
    const QImage picture = pdfpages::renderPage(file, 1);
    // 25.21 mm at 10 pixels a millimetre is 252.1, so row 252.
    const int ruleRow = qRound((margin + 15.21) * 10);
    // The line may be drawn in the row above instead, depending on how its position is rounded to
    // pixels, so row 251 is accepted as well.
    const bool found = darkRow(picture, ruleRow, margin, margin + 188.12)
        || darkRow(picture, ruleRow - 1, margin, margin + 188.12);
    QVERIFY2(found, "no rule 25.2 mm from the top");
    // Rows 242 and 262, one millimetre away on either side, must not be dark across. A filled box
    // would pass the check above but fail here.
    QVERIFY(!darkRow(picture, ruleRow - 10, margin, margin + 188.12));
    QVERIFY(!darkRow(picture, ruleRow + 10, margin, margin + 188.12));
    // Pixel 1986 lies about half a millimetre beyond the right end, at 1981. It must be light, so
    // a rule that runs on past the box is noticed.
    QVERIFY(qGray(picture.pixel(int((margin + 188.12) * 10) + 5, ruleRow)) > 128);
}

void LayoutTest::headerOnEveryPage_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    // One record more than fits on a page, so that the last one stands alone on page 2.
    QTest::addColumn<int>("records");
    QTest::addColumn<double>("fieldLeft");
    QTest::addColumn<double>("fieldTop");

    // 30 authors fill the first page, and the 31st goes on to the next. A book's band is taller,
    // so 12 fill a page there.
    QTest::newRow("31 authors") << "RAutorForm" << "Autor" << "Autor" << 31 << 2.12 << 2.12;
    QTest::newRow("13 books") << "RLivroForm" << "Livro" << "Título" << 13 << 25.66 << 0.00;
}

// The record after a full page opens page 2, under the same page header.
void LayoutTest::headerOnEveryPage()
{
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(int, records);
    QFETCH(double, fieldLeft);
    QFETCH(double, fieldTop);

    reportfixture::Records data = reportfixture::fullRecords();
    // Only this table is replaced. The Biblioteca record stays, since the header on both pages
    // needs the library's name.
    data[table].clear();
    // The numbers are padded to two digits, "Registro 01" to "Registro 31", so their order as text
    // is the same as their order as numbers. The first and last record are then known even if the
    // report sorts by the field.
    for (int number = 1; number <= records; ++number)
        data[table].append({{field, QStringLiteral("Registro %1").arg(number, 2, 10, QLatin1Char('0'))}});
    reportfixture::Fixture fixture(data);
    const QList<pdfpages::Page> pages = printed(fixture, form, m_output.filePath(QStringLiteral("pages.pdf")));
    QCOMPARE(pages.size(), 2);
    // Covers just the two forms in the data table. A row for another form needs its heading added
    // here.
    const QString heading = form == QLatin1String("RAutorForm") ? QStringLiteral("Relatório Autores")
                                                                : QStringLiteral("Relatório Livros");
    for (const pdfpages::Page& page : pages) {
        checkHeader(page, heading, 158.75, libraryName);
        // checkHeader can't end this test by itself, so a failure on one page is looked for before
        // going on to the next.
        if (QTest::currentTestFailed())
            return;
    }
    // No padding is needed, as both record counts have two digits.
    const QString last = QStringLiteral("Registro %1").arg(records);
    // The last record has to stand where the first one does on page 1: the detail bands start
    // again at the top of the new page.
    QCOMPARE(phraseAt(pages[1], margin + fieldLeft, detailTop + fieldTop, last), last);
    const QString first = QStringLiteral("Registro 01");
    QCOMPARE(phraseAt(pages[0], margin + fieldLeft, detailTop + fieldTop, first), first);
}

void LayoutTest::noPageWithoutRecords_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    // False gives a table file with no rows, true no file at all. Both have to end in zero pages.
    QTest::addColumn<bool>("fileMissing");

    QTest::newRow("no author") << "RAutorForm" << "Autor" << false;
    QTest::newRow("no book") << "RLivroForm" << "Livro" << false;
    QTest::newRow("no library record") << "RbibliotecaForm" << "Biblioteca" << false;
    QTest::newRow("loans closed") << "RRetiradaForm" << "Retirada" << true;
    QTest::newRow("books closed") << "RMaisRetiradoForm" << "Livro" << true;
    QTest::newRow("borrowers closed") << "RClientesFreqForm" << "Cliente" << true;
}

// Not even the page header prints, and no file is written.
void LayoutTest::noPageWithoutRecords()
{
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(bool, fileMissing);

    reportfixture::Records data = reportfixture::fullRecords();
    // Removing the records alone makes the fixture create an empty table. Just the rows with
    // `fileMissing` also keep the file from being created.
    data.remove(table);
    QStringList missing;
    if (fileMissing)
        missing << table;
    reportfixture::Fixture fixture(data, missing);
    // Takes and drops the errors gathered while the fixture was built, when a table may have had
    // no file to open.
    testsupport::TestApplication::instance().takeErrors();
    const QString file = m_output.filePath(QStringLiteral("empty.pdf"));
    // The rows share this file name, so a file left by an earlier row would spoil the check that
    // none was written.
    QFile::remove(file);
    // Calls exportPdf directly, because printed() would hide the difference between a count of 0
    // and an unreadable file.
    QCOMPARE(fixture.hosts->byName(form)->QR1->exportPdf(file), 0);
    QVERIFY(!QFile::exists(file));
}

void LayoutTest::libraryWithoutItsRecord_data()
{
    QTest::addColumn<bool>("closed");
    // "empty" has the table open without a record. "closed" has the record in its file but the
    // table shut.
    QTest::newRow("empty") << false;
    QTest::newRow("closed") << true;
}

// Every other report still prints its header, with no name in it.
void LayoutTest::libraryWithoutItsRecord()
{
    QFETCH(bool, closed);
    reportfixture::Records data = reportfixture::fullRecords();
    if (!closed)
        data.remove(QStringLiteral("Biblioteca"));
    reportfixture::Fixture fixture(data);
    // Closed only after the fixture is complete, so the module and the forms have started with the
    // table present.
    if (closed)
        fixture.module->Biblioteca.close();
    const QList<pdfpages::Page> pages =
        printed(fixture, QStringLiteral("RAutorForm"), m_output.filePath(QStringLiteral("noname.pdf")));
    QCOMPARE(pages.size(), 1);
    // The empty name makes checkHeader require that nothing stands in the name's place.
    checkHeader(pages[0], QStringLiteral("Relatório Autores"), 158.75, QString());
    const QString author = QStringLiteral("Machado de Assis");
    QCOMPARE(phraseAt(pages[0], margin + 2.12, detailTop + 2.12, author), author);
    // 2 words of heading, 2 of date and time and 3 of the author. No stray text replaces the
    // missing name.
    QCOMPARE(pages[0].size(), 7);
}

void LayoutTest::blankFields_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("filled"); // the one field the record holds, besides `extra`
    // An invalid QVariant adds nothing to the record. Otherwise the value's type decides which
    // field it fills: a boolean goes to Retirada, anything else to Contador.
    QTest::addColumn<QVariant>("extra");
    QTest::addColumn<double>("left"); // where the blank field would print
    QTest::addColumn<double>("top");
    QTest::addColumn<QString>("expected");

    // A blank CEP is its mask with blanks: five, a hyphen and three.
    QTest::newRow("borrower's CEP") << "RClienteForm" << "Cliente" << "Nome" << QVariant() << 16.93 + 5 * 0.98
                                    << 12.70 << "-";
    // The hyphen follows five blanks of 0.98 mm, so it is expected 4.90 mm right of the field's
    // start, at 26.07 mm from the band's corner.
    QTest::newRow("library's CEP") << "RbibliotecaForm" << "Biblioteca" << "Nome" << QVariant() << 21.17 + 5 * 0.98
                                   << 14.82 << "-";
    // An empty `expected` means that no word at all may overlap the field's place.
    QTest::newRow("birth date") << "RClienteForm" << "Cliente" << "Nome" << QVariant() << 107.95 << 12.70 << "";
    QTest::newRow("registration date") << "RClienteForm" << "Cliente" << "Nome" << QVariant() << 160.87 << 16.93
                                       << "";
    QTest::newRow("borrower's counter") << "RClientesFreqForm" << "Cliente" << "Nome" << QVariant() << 118.00 << 0.00
                                        << "";
    QTest::newRow("book's counter") << "RMaisRetiradoForm" << "Livro" << "Título" << QVariant() << 147.64 << 8.47
                                    << "";
    // Tells a stored zero from a counter never set: 0 prints as "0", while the unset counter in
    // the row above prints nothing.
    QTest::newRow("counter set back to zero") << "RMaisRetiradoForm" << "Livro" << "Título" << QVariant(0) << 147.64
                                              << 8.47 << "0";
    QTest::newRow("acquisition date") << "RLivroForm" << "Livro" << "Título" << QVariant() << 148.17 << 0.00 << "";
    QTest::newRow("loan value") << "RRetiradaForm" << "Retirada" << "Nome" << QVariant() << 131.23 << 8.47 << "";
    QTest::newRow("loan date") << "RRetiradaForm" << "Retirada" << "Nome" << QVariant() << 131.23 << 0.00 << "";
    // A stored false prints as a word and does not leave the field blank.
    QTest::newRow("not on loan") << "RLivroForm" << "Livro" << "Título" << QVariant(false) << 148.17 << 4.23
                                 << "False";
}

void LayoutTest::blankFields()
{
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(QString, filled);
    QFETCH(QVariant, extra);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(QString, expected);

    reportfixture::Records data = reportfixture::fullRecords();
    reportfixture::Values record{{filled, QStringLiteral("Somente")}};
    // QVariant(0) and QVariant(false) are valid although their values are zero and false, so both
    // get into the record. Only the default QVariant() is skipped.
    if (extra.isValid())
        record.insert(extra.typeId() == QMetaType::Bool ? QStringLiteral("Retirada") : QStringLiteral("Contador"),
                      extra);
    // The full record is replaced, not completed, so every field not named above is left unset.
    // The other tables keep their records.
    data[table] = {record};
    reportfixture::Fixture fixture(data);
    const QList<pdfpages::Page> pages = printed(fixture, form, m_output.filePath(QStringLiteral("blank.pdf")));
    QCOMPARE(pages.size(), 1);
    // From just right of where the field starts: a caption may end close before it.
    const QRectF spot(margin + left + 0.2, detailTop + top, 15.0, 4.5);
    // Collects whatever overlaps the area, so it also finds text that starts elsewhere and reaches
    // into it. phraseAt alone would see only a word starting at the exact place.
    QCOMPARE(pdfpages::textWithin(pages[0], spot), expected);
    // A visible value must also start in the right place. For an empty one the comparison above
    // has said everything.
    if (!expected.isEmpty())
        QCOMPARE(phraseAt(pages[0], margin + left, detailTop + top, expected), expected);
}

// A value too long for its space ends where the next caption on its line
// begins: the captions paint after every field, so "Cadastro" stays whole
// over the e-mail, and no part of it reads as part of the address.
void LayoutTest::nextCaptionCoversALongValue()
{
    reportfixture::Records data = reportfixture::fullRecords();
    const QString email = QStringLiteral("ana.ferreira@example.com");
    // Changes the one field in the copy of the records, so the rest of the page is as in
    // samplePage.
    data[QStringLiteral("Cliente")].first()[QStringLiteral("E-mail")] = email;
    reportfixture::Fixture fixture(data);
    // The items of the generated document stand in the order they are painted, and a later item
    // covers an earlier one. The words read back from a PDF would not tell that order.
    const std::unique_ptr<report::Document> document =
        fixture.hosts->byName(QStringLiteral("RClienteForm"))->QR1->generate();
    QCOMPARE(document->pageCount(), 1);
    QStringList painted;
    for (const report::PageItem& item : document->page(0).items)
        painted << item.text;
    // Needed for the next check: if the address were absent, indexOf would give -1 and any
    // position of the caption would be greater.
    QVERIFY(painted.indexOf(email) >= 0);
    QVERIFY(painted.indexOf(QStringLiteral("Cadastro")) > painted.indexOf(email));
}

void LayoutTest::fonts_data()
{
    QTest::addColumn<QString>("form");
    // The item's complete text, not a part of it. It must occur just once on the page.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");

    QTest::newRow("heading") << "RRetiradaForm" << "Relatório Retiradas" << "Arial" << true;
    QTest::newRow("date and time") << "RRetiradaForm" << momentText << "Arial" << true;
    QTest::newRow("library's name") << "RRetiradaForm" << libraryName << "Arial" << false;
    QTest::newRow("loan caption") << "RRetiradaForm" << "Cliente" << "Arial" << true;
    QTest::newRow("loan's borrower") << "RRetiradaForm" << "Ana Souza" << "Arial" << false;
    QTest::newRow("loan's title") << "RRetiradaForm" << "Dom Casmurro" << "MS Sans Serif" << false;
    QTest::newRow("loan date") << "RRetiradaForm" << "01/12/2026" << "MS Sans Serif" << false;
    QTest::newRow("due date") << "RRetiradaForm" << "08/12/2026" << "MS Sans Serif" << false;
    QTest::newRow("loan value") << "RRetiradaForm" << "R$ 12,50" << "MS Sans Serif" << false;
    QTest::newRow("book's title") << "RLivroForm" << "Dom Casmurro" << "Arial" << false;
    QTest::newRow("book caption") << "RLivroForm" << "Localização" << "Arial" << true;
    QTest::newRow("author") << "RAutorForm" << "Machado de Assis" << "Arial" << false;
}

// Every text in 10 points; captions, heading and date bold Arial; fields
// regular Arial but for four of the loans report's, in MS Sans Serif.
void LayoutTest::fonts()
{
    QFETCH(QString, form);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(bool, bold);

    reportfixture::Fixture fixture;
    report::Report& report = *fixture.hosts->byName(form)->QR1;
    // Set before generate(), because the row for the date and time looks for momentText.
    report.setClock([] { return moment; });
    const std::unique_ptr<report::Document> document = report.generate();
    QCOMPARE(document->pageCount(), 1);
    QStringList fonts;
    // A text may hold no-break spaces, which are turned into ordinary ones before comparing.
    // Without that, an amount such as "R$ 12,50" could be missed though it looks the same.
    for (const report::PageItem& item : document->page(0).items)
        if (QString(item.text).replace(QChar::Nbsp, u' ') == text) {
            // An item holds only a key into the fonts of the document's format, where family, size
            // and weight are kept.
            const report::Font& font = document->format().fonts.at(item.font);
            fonts << QStringLiteral("%1 %2%3").arg(font.family).arg(font.pointSize).arg(font.bold ? " bold" : "");
        }
    // For a bold Arial text the list must be exactly "Arial 10 bold". A text that is not found
    // gives an empty list and one printed twice gives two entries, so both fail.
    QCOMPARE(fonts, QStringList{QStringLiteral("%1 10%2").arg(family, bold ? QStringLiteral(" bold") : QString())});
}

TOMARIL_TEST_MAIN(LayoutTest)
#include "tst_layout.moc"
