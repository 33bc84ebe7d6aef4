/*
 * Exports reports to PDF and reads the files back with the poppler tools, so that positions, fonts
 * and page counts are those of the finished file. Most tests fill a Library fixture, write a PDF
 * into a shared temporary folder, and look up words or pixels in it. Two routes are covered:
 * exportPdf() on the report, which generates and writes in one go, and writePdf() on a document
 * generated beforehand. The last tests deal with reports without pages and with paths that can't
 * be written.
 */
#include "PdfReader.h"
#include "ReportFixture.h"

#include <TestApplication.h>

#include <report/Page.h>
#include <report/ReportError.h>

#include <QFile>
#include <QFont>
#include <QTest>

using reporttest::Library;
using reporttest::Word;

namespace {

// Returns the first match on the page, counted from 1, or null. The pointer leads into the list
// passed in, so that list has to outlive it; a temporary list would leave it dangling.
const Word* find(const QList<Word>& words, const QString& text, int page = 1)
{
    for (const Word& word : words)
        if (word.text == text && word.page == page)
            return &word;
    return nullptr;
}

// Rows of a 254-dpi page (tenths of a millimetre) dark across the middle of the paper.
QList<int> darkRows(const QImage& image, int fromRow, int toRow)
{
    // A row counts when it is dark at 20, 105 and 190 mm from the left edge. Demanding all three
    // places at once tells a line across the paper from a row of text. The end row is not
    // included.
    QList<int> rows;
    for (int y = fromRow; y < toRow; ++y)
        if (qGray(image.pixel(1050, y)) < 128 && qGray(image.pixel(200, y)) < 128 && qGray(image.pixel(1900, y)) < 128)
            rows << y;
    return rows;
}

} // namespace

class PdfTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void elementsAtTheirPlaces_data();
    void elementsAtTheirPlaces();
    void headerOnEveryPage();
    void theRuleLiesAcrossThePage();
    void fontsAreTheFacesThatDrawThem();
    void savedPagesAreThePreviewedOnes();
    void noPageNoFile();
    void aFileThatCannotBeWrittenIsAnError();

private:
    // Shared by all tests and removed with the test object. Tests use different file names, and
    // the one that expects no file relies on its name being unused.
    QTemporaryDir m_dir;
};

void PdfTest::elementsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    // From the paper's corner: 10 mm margins, the header 17.73 mm high.
    QTest::newRow("heading") << "Relatório" << 11.06 << 12.12;
    // Date and time are separate words in the PDF, so the date alone marks where the header's text
    // begins.
    QTest::newRow("date") << "14/07/2025" << 168.75 << 12.12;
    QTest::newRow("library name") << "Biblioteca" << 11.06 << 16.35;
    QTest::newRow("caption") << "Título" << 12.12 << 27.73;
    QTest::newRow("title") << "Livro" << 35.66 << 27.73;
    QTest::newRow("right caption") << "Aquisição" << 139.12 << 27.73;
    QTest::newRow("date field") << "05/03/2024" << 158.17 << 27.73;
    QTest::newRow("flag") << "False" << 158.17 << 31.96;
    QTest::newRow("value caption") << "Valor" << 12.12 << 36.20;
    QTest::newRow("counter") << "1" << 158.17 << 36.20;
    QTest::newRow("cep") << "12345-678" << 35.66 << 40.43;
    // One band below the first title: 27.73 + 21.17 = 48.90 mm. The left value is that of the
    // whole line, not of the number.
    QTest::newRow("second book") << "00002" << 35.66 << 27.73 + 21.17;
}

void PdfTest::elementsAtTheirPlaces()
{
    QFETCH(QString, text);
    QFETCH(double, left);
    QFETCH(double, top);
    Library fixture(reporttest::numberedBooks(2));
    const QString pdf = m_dir.filePath(QStringLiteral("places.pdf"));
    QCOMPARE(fixture.report.exportPdf(pdf), 1);
    const QList<Word> words = reporttest::words(pdf);
    const Word* word = find(words, text);
    QVERIFY2(word, qPrintable(text));
    // The second book's number follows "Livro " on its line.
    const double expectedLeft = text == QLatin1String("00002") ? word->left : left;
    QVERIFY2(qAbs(word->left - expectedLeft) <= 0.5, qPrintable(QString::number(word->left)));
    QVERIFY2(qAbs(word->top - top) <= 0.5, qPrintable(QString::number(word->top)));
    if (text == QLatin1String("00002")) {
        // "Livro" occurs once for each book, so the one at the same height, within 0.1 mm, is
        // taken: it starts the line that holds the number.
        const auto line = std::find_if(words.begin(), words.end(), [&](const Word& w) {
            return w.text == QLatin1String("Livro") && qAbs(w.top - word->top) < 0.1;
        });
        QVERIFY(line != words.end());
        QVERIFY(qAbs(line->left - left) <= 0.5);
    }
}

void PdfTest::headerOnEveryPage()
{
    Library fixture(reporttest::numberedBooks(25));
    const QString pdf = m_dir.filePath(QStringLiteral("pages.pdf"));
    // exportPdf() returns the number of pages it wrote, which has to agree with the count read
    // from the file.
    QCOMPARE(fixture.report.exportPdf(pdf), 3);
    QCOMPARE(reporttest::pageCount(pdf), 3);
    const QList<Word> words = reporttest::words(pdf);
    for (int page = 1; page <= 3; ++page) {
        for (const QString& text : {QStringLiteral("Relatório"), QStringLiteral("Livros"), QStringLiteral("Biblioteca"),
                                    QStringLiteral("Municipal"), QStringLiteral("09:05:07")})
            QVERIFY2(find(words, text, page), qPrintable(QStringLiteral("%1 on page %2").arg(text).arg(page)));
    }
    // Finding book 13 on page 2 and not on page 1 pins the page break after the twelfth book.
    QVERIFY(find(words, QStringLiteral("00013"), 2));
    QVERIFY(!find(words, QStringLiteral("00013"), 1));
}

void PdfTest::theRuleLiesAcrossThePage()
{
    Library fixture(reporttest::numberedBooks(1));
    const QString pdf = m_dir.filePath(QStringLiteral("rule.pdf"));
    fixture.report.exportPdf(pdf);
    const QImage page = reporttest::grey(pdf, 1);
    // 210 mm in 2100 pixels confirms that a pixel is a tenth of a millimetre, on which the rows
    // and columns below depend.
    QCOMPARE(page.width(), 2100);
    const QList<int> rows = darkRows(page, 0, 600);
    QVERIFY2(!rows.isEmpty(), "no rule");
    // The rule's box starts at 24.02 mm and is 2.38 mm high. The line runs through its middle, at
    // 24.02 + 1.19 = 25.21 mm, hence row 252 with two rows of leeway on either side.
    QVERIFY2(rows.contains(252), qPrintable(QString::number(rows.first())));
    QVERIFY2(rows.first() >= 250 && rows.last() <= 254, qPrintable(QStringLiteral("%1..%2").arg(rows.first()).arg(rows.last())));
    // It spans the box: from the left margin to 188.12 mm further.
    QVERIFY(qGray(page.pixel(103, 252)) < 128);
    QVERIFY(qGray(page.pixel(1978, 252)) < 128);
    QVERIFY(qGray(page.pixel(95, 252)) >= 128);
    QVERIFY(qGray(page.pixel(1990, 252)) >= 128);
}

void PdfTest::fontsAreTheFacesThatDrawThem()
{
    // The program draws "MS Sans Serif" with the face of its windows.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Serif"));
    // The substitution has to be in place before the export, because the font is resolved while
    // the pages are drawn. It holds for the whole process and is removed at the end.
    Library fixture(reporttest::numberedBooks(1));
    const QString pdf = m_dir.filePath(QStringLiteral("fonts.pdf"));
    fixture.report.exportPdf(pdf);
    const QString fonts = reporttest::run(QStringLiteral("pdffonts"), {pdf});
    QVERIFY2(fonts.contains(QLatin1String("LiberationSans-Bold")), qPrintable(fonts));
    // The bare name is also the beginning of "LiberationSans-Bold", so white space must follow it
    // to prove that the regular face is there as well.
    QVERIFY2(fonts.contains(QLatin1String("LiberationSans ")) || fonts.contains(QLatin1String("LiberationSans\n"))
                 || fonts.contains(QRegularExpression(QStringLiteral("LiberationSans\\s"))),
             qPrintable(fonts));
    QVERIFY2(fonts.contains(QLatin1String("DejaVuSerif")), qPrintable(fonts));
    QVERIFY2(!fonts.contains(QLatin1String("Arial")), qPrintable(fonts));
    QFont::removeSubstitutions(QStringLiteral("MS Sans Serif"));
}

void PdfTest::savedPagesAreThePreviewedOnes()
{
    Library fixture(reporttest::numberedBooks(13));
    // The document is generated once and then written, without going back to the table, so the
    // file holds the pages a preview of this document would show.
    const auto document = fixture.report.generate();
    const QString pdf = m_dir.filePath(QStringLiteral("saved.pdf"));
    document->writePdf(pdf, QStringLiteral("Livros"));
    QCOMPARE(reporttest::pageCount(pdf), 2);
    const QList<Word> words = reporttest::words(pdf);
    QVERIFY(find(words, QStringLiteral("00013"), 2));
    const QString info = reporttest::run(QStringLiteral("pdfinfo"), {pdf});
    // The second argument of writePdf() ends up as the title in the file's properties.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Livros"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+59[45][.0-9]* x 84[12][.0-9]* pts \\(A4\\)"))),
             qPrintable(info));
}

void PdfTest::noPageNoFile()
{
    Library fixture(QList<QVariantList>{});
    const QString pdf = m_dir.filePath(QStringLiteral("empty.pdf"));
    // Without records there is no page, so the export reports 0 and must not leave an empty file
    // behind.
    QCOMPARE(fixture.report.exportPdf(pdf), 0);
    QVERIFY(!QFile::exists(pdf));
}

void PdfTest::aFileThatCannotBeWrittenIsAnError()
{
    Library fixture(reporttest::numberedBooks(2));
    // The folder is never created, so opening a file in it for writing fails.
    const QString nowhere = m_dir.filePath(QStringLiteral("missing-folder/livros"));
    QVERIFY_THROWS_EXCEPTION(report::ReportError, fixture.report.exportPdf(nowhere + QStringLiteral(".pdf")));
    // A failed export must not leave the report marked as busy; the generate() call that follows
    // shows it can be used again.
    QVERIFY(!fixture.report.generating());
    const auto document = fixture.report.generate();
    // Writing a finished document fails in the same way as exporting, with ReportError for both
    // the PDF and the page file, so callers can handle one type.
    QVERIFY_THROWS_EXCEPTION(report::ReportError, document->writePdf(nowhere + QStringLiteral(".pdf"), {}));
    QVERIFY_THROWS_EXCEPTION(report::ReportError, document->save(nowhere + QStringLiteral(".rel")));
    QVERIFY(!QFile::exists(nowhere + QStringLiteral(".pdf")));
}

TOMARIL_TEST_MAIN(PdfTest)
#include "tst_pdf.moc"
