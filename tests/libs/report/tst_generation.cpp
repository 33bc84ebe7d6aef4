/*
 * Generates documents from small book tables and checks the page items directly, without painting
 * or printing. Each test builds a Library fixture that ties a table, a report and a controllable
 * clock together, calls generate() and compares the texts, positions or page count of the returned
 * Document. Other tests cover what happens around the pages: the callback before printing, pending
 * edits, the cursor's final place, errors, and saving and loading the page file. Positions are in
 * hundredths of a millimetre, and page indexes start at 0.
 */
#include "ReportFixture.h"

#include <TestApplication.h>

#include <dataset/DataSource.h>
#include <report/Page.h>
#include <report/ReportError.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using report::Document;
using report::Page;
using report::PageItem;
using reporttest::Library;

namespace {

// The texts of a page, top to bottom and left to right as generated.
QStringList texts(const Page& page)
{
    QStringList result;
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Text)
            result << item.text;
    return result;
}

// Returns the first match, or null if there is none. The pointer leads into page.items, so the
// caller must keep the Page alive while using it; the tests hold it in a local variable.
const PageItem* itemWithText(const Page& page, const QString& text)
{
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

// The titles printed on every page, in order.
QStringList titles(const Document& document)
{
    // Books are recognised by their text alone: "Livro " for the numbered ones and "Novo" for the
    // one a test inserts. A fixture with other titles would be missed here.
    QStringList result;
    for (int i = 0; i < document.pageCount(); ++i)
        for (const QString& text : texts(document.page(i)))
            if (text.startsWith(QLatin1String("Livro ")) || text.startsWith(QLatin1String("Novo")))
                result << text;
    return result;
}

// Both ends are included, and numbers are padded to five digits: (1, 3) gives "Livro 00001" to
// "Livro 00003". An empty list results when from is greater than to.
QStringList numberedTitles(int from, int to)
{
    QStringList result;
    for (int i = from; i <= to; ++i)
        result << QStringLiteral("Livro %1").arg(i, 5, 10, QLatin1Char('0'));
    return result;
}

} // namespace

class GenerationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyRecordInOrderTwelveAPage();
    void headerAndBandsAtTheirPlaces();
    void headerOnEveryPageWithTheMomentOfThatPage();
    void cursorLeftOnTheLastRecord();
    void beforePrintRunsBeforeTheFirstRecord();
    void beforePrintCanCancel();
    void noPage_data();
    void noPage();
    void printIfEmptyGivesAHeaderPage();
    void aPendingEditIsSettledFirst_data();
    void aPendingEditIsSettledFirst();
    void blankLibraryNameLeavesTheRestOfTheHeader();
    void anErrorEndsTheGeneration();
    void pageFileRoundTrip();
    void pageFileRejectsWhatIsNotOne_data();
    void pageFileRejectsWhatIsNotOne();
};

void GenerationTest::everyRecordInOrderTwelveAPage()
{
    Library fixture(reporttest::numberedBooks(25));
    const auto document = fixture.report.generate();
    QCOMPARE(document->pageCount(), 3);
    QCOMPARE(titles(*document), numberedTitles(1, 25));
    // With twelve books a page, the second page (index 1) opens with book 13 and the third holds
    // just book 25.
    QCOMPARE(texts(document->page(1)).filter(QStringLiteral("Livro ")).first(), QStringLiteral("Livro 00013"));
    QCOMPARE(texts(document->page(2)).filter(QStringLiteral("Livro ")), QStringList{QStringLiteral("Livro 00025")});
}

void GenerationTest::headerAndBandsAtTheirPlaces()
{
    Library fixture(reporttest::numberedBooks(2));
    const auto document = fixture.report.generate();
    // Kept in a local variable because the item pointers and iterators below point into it.
    const Page page = document->page(0);
    struct Expected {
        QString text;
        int left;
        int top;
    };
    // From the paper's corner: 10 mm margins, the header 17.73 mm, bands of 21.17 mm.
    const QList<Expected> expected = {
        {QStringLiteral("Relatório Livros"), 1106, 1212},
        {QStringLiteral("14/07/2025 09:05:07"), 16875, 1212},
        {QStringLiteral("Biblioteca Municipal"), 1106, 1635},
        {QStringLiteral("Livro 00001"), 3566, 2773},
        {QStringLiteral("Livro 00002"), 3566, 2773 + 2117},
        {QStringLiteral("12345-678"), 3566, 2773 + 1270},
    };
    // Values add up from the top margin: 1000 + 1773 of header puts the first band at 2773, and
    // the second book lies one band lower, at 2773 + 2117 = 4890. The postal code is 1270 below
    // the top of its band, at 4043.
    for (const Expected& e : expected) {
        const PageItem* item = itemWithText(page, e.text);
        QVERIFY2(item, qPrintable(e.text));
        QCOMPARE(item->left, e.left);
        QCOMPARE(item->top, e.top);
        QCOMPARE(item->height, 450);
    }
    const auto rule = std::find_if(page.items.begin(), page.items.end(),
                                   [](const PageItem& item) { return item.kind == PageItem::Kind::Rule; });
    QVERIFY(rule != page.items.end());
    // The rule's box runs from 1000 to 19812 across and from 2402 to 2640 down, so it ends above
    // the first band at 2773.
    QCOMPARE(rule->left, 1000);
    QCOMPARE(rule->top, 2402);
    QCOMPARE(rule->width, 18812);
    QCOMPARE(rule->height, 238);
    // Captions in bold Arial, fields in the report's font or their own.
    const auto& fonts = document->format().fonts;
    // An item stores its font as an index into the document's font list, so the list has to be
    // consulted to compare faces.
    QCOMPARE(fonts.at(itemWithText(page, QStringLiteral("Título"))->font), report::Font::bold10());
    QCOMPARE(fonts.at(itemWithText(page, QStringLiteral("Livro 00001"))->font), report::Font());
    QCOMPARE(fonts.at(itemWithText(page, QStringLiteral("R$\u00A012,50"))->font).family, QStringLiteral("MS Sans Serif"));
}

void GenerationTest::headerOnEveryPageWithTheMomentOfThatPage()
{
    Library fixture(reporttest::numberedBooks(30));
    // The clock moves on one second at each reading, starting from 09:05:07. Seconds 08, 09 and 10
    // on the three pages therefore prove one reading per page: a single reading for the document
    // would repeat 08, and one per text would skip values.
    fixture.report.setClock([&fixture] {
        fixture.moment = fixture.moment.addSecs(1);
        return fixture.moment;
    });
    const auto document = fixture.report.generate();
    QCOMPARE(document->pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QStringList pageTexts = texts(document->page(i));
        QCOMPARE(pageTexts.mid(0, 3), (QStringList{QStringLiteral("Relatório Livros"),
                                                   QStringLiteral("14/07/2025 09:05:%1").arg(8 + i, 2, 10, QLatin1Char('0')),
                                                   QStringLiteral("Biblioteca Municipal")}));
    }
}

void GenerationTest::cursorLeftOnTheLastRecord()
{
    Library fixture(reporttest::numberedBooks(14));
    // The source passes on the table's record changes as a bound window would see them. Walking
    // fourteen records must signal at least fourteen times; the bound is a minimum because extra
    // moves, such as going back to the start, may signal too.
    dataset::DataSource source;
    source.setTable(&fixture.books);
    int moves = 0;
    connect(&source, &dataset::DataSource::recordChanged, this, [&moves] { ++moves; });
    fixture.report.generate();
    QCOMPARE(fixture.title(), QStringLiteral("Livro 00014"));
    // The walk ends by trying to go past the last record, which sets eof while the cursor stays on
    // record 14.
    QVERIFY(fixture.books.eof());
    QVERIFY2(moves >= 14, "the windows follow the cursor");
}

void GenerationTest::beforePrintRunsBeforeTheFirstRecord()
{
    Library fixture(reporttest::numberedBooks(5));
    QString sender;
    // printReport arrives as true, so a callback that leaves it alone lets the report go on.
    fixture.report.setBeforePrint([&](report::Report& report, bool& printReport) {
        QVERIFY(printReport);
        sender = report.reportTitle();
        // Changing the index reverses the record order. The pages can only follow it if the
        // callback runs before the report moves to its first record; otherwise the walk would
        // start from the wrong end. The index stays selected afterwards.
        report.dataSet()->setIndexName(QStringLiteral("icontador"));
    });
    const auto document = fixture.report.generate();
    QCOMPARE(sender, QStringLiteral("Livros"));
    QStringList expected = numberedTitles(1, 5);
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(titles(*document), expected);
    QCOMPARE(fixture.books.indexName(), QStringLiteral("icontador"));
}

void GenerationTest::beforePrintCanCancel()
{
    Library fixture(reporttest::numberedBooks(5));
    // Puts the cursor somewhere other than the first record, so that a rewind by the cancelled
    // report would show in the title compared below.
    fixture.books.last();
    fixture.report.setBeforePrint([](report::Report&, bool& printReport) { printReport = false; });
    // Cancelling still returns a document, one with no pages, so callers can ask for its page
    // count.
    QCOMPARE(fixture.report.generate()->pageCount(), 0);
    QCOMPARE(fixture.title(), QStringLiteral("Livro 00005"));
}

void GenerationTest::noPage_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("closed");
    QTest::newRow("empty table") << true << false;
    QTest::newRow("closed table") << false << true;
    QTest::newRow("closed empty table") << true << true;
}

void GenerationTest::noPage()
{
    QFETCH(bool, empty);
    QFETCH(bool, closed);
    Library fixture(empty ? QList<QVariantList>{} : reporttest::numberedBooks(3));
    if (closed)
        fixture.books.close();
    int beforePrint = 0;
    fixture.report.setBeforePrint([&beforePrint](report::Report&, bool&) { ++beforePrint; });
    QCOMPARE(fixture.report.generate()->pageCount(), 0);
    // The callback runs even when there is nothing to print or the table is closed, because it
    // could still change the data set. The clock is read for page headers, so no page means no
    // reading.
    QCOMPARE(beforePrint, 1);
    QCOMPARE(fixture.clockReadings, 0);
}

void GenerationTest::printIfEmptyGivesAHeaderPage()
{
    Library fixture(QList<QVariantList>{});
    fixture.report.setPrintIfEmpty(true);
    const auto document = fixture.report.generate();
    QCOMPARE(document->pageCount(), 1);
    // The whole list is compared, so captions or fields of an empty band would make this fail: the
    // page holds the header texts and nothing below them.
    QCOMPARE(texts(document->page(0)), (QStringList{QStringLiteral("Relatório Livros"),
                                                    QStringLiteral("14/07/2025 09:05:07"),
                                                    QStringLiteral("Biblioteca Municipal")}));
}

void GenerationTest::aPendingEditIsSettledFirst_data()
{
    QTest::addColumn<bool>("modified");
    QTest::newRow("modified: posted") << true;
    QTest::newRow("unmodified: cancelled") << false;
}

void GenerationTest::aPendingEditIsSettledFirst()
{
    QFETCH(bool, modified);
    Library fixture(reporttest::numberedBooks(3));
    // insert() leaves the table editing a new record. Generation has to settle that before it
    // moves the cursor: a record with a changed field is posted and printed last, an untouched one
    // is dropped. The count ends at 4 or 3 accordingly.
    fixture.books.insert();
    if (modified)
        fixture.books.field(QStringLiteral("Título")).setValue(QStringLiteral("Novo livro"));
    const auto document = fixture.report.generate();
    QCOMPARE(fixture.books.state(), dataset::Table::State::Browse);
    QStringList expected = numberedTitles(1, 3);
    if (modified)
        expected << QStringLiteral("Novo livro");
    QCOMPARE(titles(*document), expected);
    QCOMPARE(fixture.books.recordCount(), modified ? 4 : 3);
}

void GenerationTest::blankLibraryNameLeavesTheRestOfTheHeader()
{
    Library fixture(reporttest::numberedBooks(1), QString());
    const Page page = fixture.report.generate()->page(0);
    // The third text is already the first caption of the band, so a blank name produces no text
    // item at all, rather than an empty one.
    QCOMPARE(texts(page).mid(0, 3), (QStringList{QStringLiteral("Relatório Livros"),
                                                 QStringLiteral("14/07/2025 09:05:07"), QStringLiteral("Título")}));
    QVERIFY(std::any_of(page.items.begin(), page.items.end(),
                        [](const PageItem& item) { return item.kind == PageItem::Kind::Rule; }));
}

void GenerationTest::anErrorEndsTheGeneration()
{
    Library fixture(reporttest::numberedBooks(3));
    fixture.report.setBeforePrint([](report::Report& report, bool&) {
        report.dataSet()->setIndexName(QStringLiteral("naoexiste"));
    });
    // The exception has to leave generate() and still reset the generating state. The next run,
    // without the callback, shows that the report remains usable: its three books fit on one page.
    QVERIFY_THROWS_EXCEPTION(dataset::DatabaseError, fixture.report.generate());
    QVERIFY(!fixture.report.generating());
    fixture.report.setBeforePrint({});
    QCOMPARE(fixture.report.generate()->pageCount(), 1);
}

void GenerationTest::pageFileRoundTrip()
{
    // Thirteen books are one more than a page holds, so the file has to carry two pages and keep
    // them apart.
    Library fixture(reporttest::numberedBooks(13));
    const auto document = fixture.report.generate();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("livros.rel"));
    document->save(path);
    const auto loaded = Document::load(path);
    QCOMPARE(loaded->pageCount(), 2);
    // Units and paper are checked against fixed numbers: 100 units to the millimetre makes the A4
    // height of 297 mm 29700. Fonts must match too, since the items refer to them by index.
    QCOMPARE(loaded->format().unitsPerMillimetre, 100);
    QCOMPARE(loaded->format().fonts, document->format().fonts);
    QCOMPARE(loaded->format().paper.paperHeight, 29700);
    for (int i = 0; i < 2; ++i)
        QVERIFY(loaded->page(i).items == document->page(i).items);
}

void GenerationTest::pageFileRejectsWhatIsNotOne_data()
{
    QTest::addColumn<int>("cut");          // bytes kept of a good file; -1 keeps all
    QTest::addColumn<int>("damageAt");     // a byte overwritten, counted from the end; -1 none
    QTest::addColumn<QByteArray>("prefix"); // replaces the file's first bytes
    QTest::newRow("empty file") << 0 << -1 << QByteArray();
    QTest::newRow("another kind of file") << -1 << -1 << QByteArray("%PDF-1.4");
    // The good file must be longer than 400 bytes for this row to work, as truncating to a greater
    // length changes nothing.
    QTest::newRow("cut short") << 400 << -1 << QByteArray();
    QTest::newRow("damaged page") << -1 << 20 << QByteArray();
    // Here -2 is a marker and not a length: the whole file is kept and extra bytes are appended.
    QTest::newRow("trailing bytes") << -2 << -1 << QByteArray();
}

void GenerationTest::pageFileRejectsWhatIsNotOne()
{
    QFETCH(int, cut);
    QFETCH(int, damageAt);
    QFETCH(QByteArray, prefix);
    Library fixture(reporttest::numberedBooks(13));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("livros.rel"));
    fixture.report.generate()->save(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    if (cut >= 0)
        bytes.truncate(cut);
    if (cut == -2)
        bytes.append("junk");
    // XOR with a value other than zero changes the byte whatever it was, so the damage can't leave
    // the file as it was by chance. The file's length stays the same, which leaves the content as
    // the sole difference.
    if (damageAt >= 0)
        bytes[bytes.size() - damageAt] = char(bytes[bytes.size() - damageAt] ^ 0x5a);
    // Overwrites as many bytes as the prefix has, so the length stays the same; an empty prefix
    // leaves the bytes alone.
    bytes.replace(0, prefix.size(), prefix);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // Closing flushes the buffered bytes, so that load() reads the altered file in full.
    file.close();
    QVERIFY_THROWS_EXCEPTION(report::ReportError, Document::load(path));
}

TOMARIL_TEST_MAIN(GenerationTest)
#include "tst_generation.moc"
