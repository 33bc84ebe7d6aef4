/*
 * Runs a report's preview window and its printing through whole user sessions and checks what the
 * user would see: pages, status text, commands, saved files and the words in printed PDFs.
 * preview() does not return while its window is being waited for, so the checks run inside a
 * callback that withPreview() starts from the event loop, and that callback has to close the
 * window or set up something that ends the wait. Generation goes on while events are handled,
 * which lets a test step in halfway through, from the document's pageAdded signal. What the
 * callback recorded in the test's locals is checked after the wait. The order of the test slots
 * matters, because the last one tells the application to end.
 */
#include "PdfReader.h"
#include "ReportFixture.h"

#include <TestApplication.h>

#include <report/Page.h>
#include <report/PreviewWindow.h>
#include <report/ReportError.h>

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

using report::PreviewWindow;
using reporttest::Library;

namespace {

// The signal hands over a plain QWidget; the cast gives null if it is not a PreviewWindow.
PreviewWindow* asPreview(QWidget* window)
{
    return qobject_cast<PreviewWindow*>(window);
}

// Looks the action up by object name, so the names used in these tests must match those the window
// gives its actions; findChild() returns null for an unknown one.
QAction* command(PreviewWindow* window, const char* name)
{
    return window->findChild<QAction*>(QLatin1String(name));
}

// Collects the book titles in page order, then in item order within a page. The prefix keeps
// headers and other texts out, so two documents can be compared by their records alone.
QStringList titles(const report::Document& document)
{
    QStringList result;
    for (int i = 0; i < document.pageCount(); ++i)
        for (const report::PageItem& item : document.page(i).items)
            if (item.text.startsWith(QLatin1String("Livro ")))
                result << item.text;
    return result;
}

// Runs `whileOpen` on the preview once it is open, then shows the report
// and returns when its wait has returned.
void withPreview(report::Report& report, const std::function<void(PreviewWindow*)>& whileOpen)
{
    // The connection is captured by reference because it is assigned only after the lambda has
    // been made. The lambda reads it later, when the signal fires from preview() below.
    QMetaObject::Connection connection = QObject::connect(&report, &report::Report::previewOpened, &report,
                                                          [&](QWidget* window) {
                                                              // One shot: a preview opened from inside the
                                                              // callback must not run this same callback again.
                                                              // Nested withPreview() calls depend on it.
                                                              QObject::disconnect(connection);
                                                              // The zero timer puts the callback off until events
                                                              // are handled again, after the signal's emission has
                                                              // finished. With the report as context, the call is
                                                              // dropped if the report goes first.
                                                              QTimer::singleShot(0, &report, [&whileOpen, window] {
                                                                  whileOpen(asPreview(window));
                                                              });
                                                          });
    // Blocks for the length of the preview, which is what keeps the locals captured by reference
    // above alive while the callback runs.
    report.preview();
}

} // namespace

class PreviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init() before each test function, and once per data row for zoom().
    void init();
    void opensMaximisedNotModalAndPages();
    void commandsWaitForTheGenerationAndASecondRequestIsIgnored();
    void closingStopsTheGenerationAndReleasesThePages();
    void aSecondPreviewOnceGenerated();
    void nestedPreviewsOnOneTableEachListEveryRecord();
    void otherWindowsStayUsable();
    void zoom_data();
    void zoom();
    void saveAndLoadPages();
    void loadingEndsTheGenerationOrLeavesThePages();
    void noPrinterNoPrinting();
    void afterPrintOnlyAfterTheLastPage();
    void aCancelledPrintFiresNoAfterPrint();
    void printingRegenerates();
    void belongsToTheGivenWindow();
    void aReportTakesItsPreviewsWithIt();
    // QTest runs the slots in the order of their declaration, so this one has to stay at the end
    // and new tests go above it.
    void theApplicationEndingEndsTheWaitAndTheGeneration();

private:
    // One folder for the whole run, removed with the test object. The tests share it, so each file
    // written there needs a name of its own.
    QTemporaryDir m_dir;
};

void PreviewTest::init()
{
    // Takes the errors left by an earlier test, so that one which checks for errors at its end
    // sees its own.
    testsupport::TestApplication::instance().takeErrors();
}

void PreviewTest::opensMaximisedNotModalAndPages()
{
    Library fixture(reporttest::numberedBooks(30));
    // A failed QVERIFY inside the callback returns from the callback alone. The flag is set at its
    // end, so checking it after the wait proves that the steps before it were all reached.
    bool checked = false;
    withPreview(fixture.report, [&](PreviewWindow* window) {
        QVERIFY(window->isWindow());
        QVERIFY(window->isVisible());
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        QVERIFY(!window->isModal());
        QVERIFY(QApplication::modalWindow() == nullptr);
        // QTRY_VERIFY handles events while it polls, so the generation can run to its end in here.
        QTRY_VERIFY(!fixture.report.generating());
        // The page counts in these tests agree with twelve books to a page: 30 books fill two
        // pages and leave 6 for a third.
        QCOMPARE(window->document().pageCount(), 3);
        QCOMPARE(window->statusText(), QStringLiteral("Página 1 de 3"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("pageStatus"))->text(), QStringLiteral("Página 1 de 3"));
        QVERIFY(!command(window, "firstPage")->isEnabled());
        QVERIFY(!command(window, "priorPage")->isEnabled());
        // Triggering the actions takes the same path as the user's click. The status text counts
        // pages from 1, while currentPage() counts from 0.
        command(window, "nextPage")->trigger();
        QCOMPARE(window->statusText(), QStringLiteral("Página 2 de 3"));
        command(window, "lastPage")->trigger();
        QCOMPARE(window->statusText(), QStringLiteral("Página 3 de 3"));
        QVERIFY(!command(window, "nextPage")->isEnabled());
        QVERIFY(!command(window, "lastPage")->isEnabled());
        command(window, "priorPage")->trigger();
        QCOMPARE(window->currentPage(), 1);
        command(window, "firstPage")->trigger();
        QCOMPARE(window->currentPage(), 0);
        checked = true;
        command(window, "close")->trigger();
    });
    QVERIFY(checked);
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
}

void PreviewTest::commandsWaitForTheGenerationAndASecondRequestIsIgnored()
{
    Library fixture(reporttest::numberedBooks(60));
    int opened = 0;
    // A second listener beside the one in withPreview(). It stays connected, so it would also
    // count a preview that the second request opened.
    connect(&fixture.report, &report::Report::previewOpened, this, [&opened] { ++opened; });
    withPreview(fixture.report, [&](PreviewWindow* window) {
        // 60 books make the generation long enough to be still running when the callback starts;
        // the checks on the disabled commands depend on that.
        QVERIFY(fixture.report.generating());
        for (const char* name : {"print", "save", "printerSetup"})
            QVERIFY2(!command(window, name)->isEnabled(), name);
        fixture.report.preview(); // ignored, returns at once
        QCOMPARE(opened, 1);
        QTRY_VERIFY(!fixture.report.generating());
        for (const char* name : {"print", "save", "printerSetup"})
            QVERIFY2(command(window, name)->isEnabled(), name);
        // The ignored request must not have disturbed the running generation: 60 books at twelve a
        // page are exactly 5 pages.
        QCOMPARE(window->document().pageCount(), 5);
        window->close();
    });
    QCOMPARE(opened, 1);
}

void PreviewTest::closingStopsTheGenerationAndReleasesThePages()
{
    Library fixture(reporttest::numberedBooks(100));
    // A QPointer turns null when its object is destroyed, which shows the release of the pages
    // without touching them afterwards.
    QPointer<const report::Document> pages;
    bool stopped = false;
    withPreview(fixture.report, [&](PreviewWindow* window) {
        pages = &window->document();
        // Closes the window in the middle of the generation, as soon as a page arrives. The window
        // is captured by value because it is the callback's parameter, and the callback has
        // returned by the time this runs.
        connect(pages, &report::Document::pageAdded, window, [&, window] {
            window->close();
            // Read straight after close(): the generation has to be over at once, not at some
            // later event.
            stopped = !fixture.report.generating();
        });
    });
    QVERIFY(stopped);
    // Polled, since the pages may be destroyed only when events are next handled.
    QTRY_VERIFY(pages.isNull());
    const QString stoppedAt = fixture.title();
    // The numbers are padded with zeros, so comparing as text orders them as numbers: "Livro
    // 00013" comes before "Livro 00100". The table was left short of the last book.
    QVERIFY2(stoppedAt < QStringLiteral("Livro 00100"), qPrintable(stoppedAt));
    QVERIFY(!fixture.books.eof());
}

void PreviewTest::aSecondPreviewOnceGenerated()
{
    Library fixture(reporttest::numberedBooks(3));
    int opened = 0;
    connect(&fixture.report, &report::Report::previewOpened, this, [&opened] { ++opened; });
    withPreview(fixture.report, [&](PreviewWindow* first) {
        QTRY_VERIFY(!fixture.report.generating());
        // Allowed now because the first generation has ended, though its window is still open. The
        // second wait runs inside the first one's callback, so it has to return before the first
        // can.
        withPreview(fixture.report, [&](PreviewWindow* second) {
            QVERIFY(second != first);
            QTRY_VERIFY(!fixture.report.generating());
            QCOMPARE(second->document().pageCount(), 1);
            // The first one goes first; its pages go with it though its wait returns last.
            QPointer<const report::Document> firstPages = &first->document();
            first->close();
            QTRY_VERIFY(firstPages.isNull());
            second->close();
        });
    });
    QCOMPARE(opened, 2);
}

void PreviewTest::nestedPreviewsOnOneTableEachListEveryRecord()
{
    Library fixture(reporttest::numberedBooks(40));
    report::Report other;
    // Both reports read the same table and use the same page header and detail, so they should
    // list the same titles in the same order.
    other.setDataSet(&fixture.books);
    other.setPageHeader(fixture.report.pageHeader());
    other.setDetail(fixture.report.detail());
    QStringList first;
    QStringList second;
    withPreview(fixture.report, [&](PreviewWindow* window) {
        // The second preview must start while the first is still reading, or the two would never
        // compete for the table's current record.
        QVERIFY(fixture.report.generating());
        withPreview(other, [&](PreviewWindow* otherWindow) {
            QTRY_VERIFY(!fixture.report.generating() && !other.generating());
            first = titles(window->document());
            second = titles(otherWindow->document());
            otherWindow->close();
        });
        window->close();
    });
    // A plain generation with no preview around it gives the expected list. The size check below
    // keeps two empty lists from passing as equal.
    const QStringList all = titles(*fixture.report.generate());
    QCOMPARE(all.size(), 40);
    QCOMPARE(first, all);
    QCOMPARE(second, all);
}

void PreviewTest::otherWindowsStayUsable()
{
    Library fixture(reporttest::numberedBooks(3));
    QWidget other;
    other.show();
    withPreview(fixture.report, [&](PreviewWindow* window) {
        QVERIFY(other.isEnabled());
        QVERIFY(!window->isModal());
        bool ran = false;
        // A timer belonging to the other window has to fire while the preview waits, which shows
        // that the wait still serves the rest of the program.
        QTimer::singleShot(0, &other, [&ran] { ran = true; });
        QTRY_VERIFY(ran);
        window->close();
    });
}

void PreviewTest::zoom_data()
{
    QTest::addColumn<int>("zoom");
    // The enum travels as int, so it needs no registration as a meta type; zoom() casts it back.
    // The column type must match the one in QFETCH.
    QTest::newRow("fit") << int(PreviewWindow::Zoom::Fit);
    QTest::newRow("100 %") << int(PreviewWindow::Zoom::Actual);
    QTest::newRow("page width") << int(PreviewWindow::Zoom::Width);
}

void PreviewTest::zoom()
{
    QFETCH(int, zoom);
    Library fixture(reporttest::numberedBooks(3));
    withPreview(fixture.report, [&](PreviewWindow* window) {
        QTRY_VERIFY(!fixture.report.generating());
        // A fixed size wider than it is high, so that an upright A4 sheet is limited by the height
        // when fitted and overflows it at page width.
        window->resize(1000, 800);
        window->setZoom(PreviewWindow::Zoom(zoom));
        auto* area = window->findChild<QScrollArea*>(QStringLiteral("pageArea"));
        QWidget* view = window->findChild<QWidget*>(QStringLiteral("pageView"));
        // The room there would be with the scroll bars hidden, so the limits below do not shift
        // when a bar appears.
        const QSize room = area->maximumViewportSize();
        // A4 at the screen's resolution, and the gap around the sheet.
        const double paperWidth = 210 / 25.4 * view->logicalDpiX();
        switch (PreviewWindow::Zoom(zoom)) {
        case PreviewWindow::Zoom::Actual:
            // The 24 is the gap in pixels. At 96 dots per inch the paper is 210 / 25.4 * 96 =
            // 793.7 wide, so a view of 817 or 818 passes.
            QVERIFY(qAbs(view->width() - 24 - paperWidth) <= 1);
            break;
        case PreviewWindow::Zoom::Width:
            QVERIFY(view->width() <= room.width());
            QVERIFY(view->width() >= room.width() - 40);
            // A sheet as wide as the window is higher than it, so this zoom has to scroll
            // downwards.
            QVERIFY(view->height() > room.height());
            break;
        case PreviewWindow::Zoom::Fit:
            QVERIFY(view->width() <= room.width());
            QVERIFY(view->height() <= room.height());
            // The height must also be used up to within 2 pixels, or a tiny page would pass as
            // fitted.
            QVERIFY(view->height() >= room.height() - 2);
            break;
        }
        window->close();
    });
}

void PreviewTest::saveAndLoadPages()
{
    // At twelve books to a page, 13 is the smallest number that needs a second one.
    Library fixture(reporttest::numberedBooks(13));
    const QString pageFile = m_dir.filePath(QStringLiteral("livros.rel"));
    const QString pdf = m_dir.filePath(QStringLiteral("livros.pdf"));
    withPreview(fixture.report, [&](PreviewWindow* window) {
        QTRY_VERIFY(!fixture.report.generating());
        // The same call writes a page file or a PDF, and the name's extension is all that differs.
        window->save(pageFile);
        window->save(pdf);
        window->close();
    });
    QCOMPARE(reporttest::pageCount(pdf), 2);
    // Another report's preview takes the saved pages in place of its own.
    Library empty(QList<QVariantList>{});
    withPreview(empty.report, [&](PreviewWindow* window) {
        QTRY_VERIFY(!empty.report.generating());
        // A table without records gives no page at all, not one with an empty list, and the status
        // then starts from 0.
        QCOMPARE(window->document().pageCount(), 0);
        QCOMPARE(window->statusText(), QStringLiteral("Página 0 de 0"));
        window->load(pageFile);
        QCOMPARE(window->document().pageCount(), 2);
        QCOMPARE(window->statusText(), QStringLiteral("Página 1 de 2"));
        QCOMPARE(titles(window->document()), titles(*fixture.report.generate()));
        window->close();
    });
}

void PreviewTest::loadingEndsTheGenerationOrLeavesThePages()
{
    Library small(reporttest::numberedBooks(2));
    const QString pageFile = m_dir.filePath(QStringLiteral("small.rel"));
    // Saved without a preview: generate() returns the document, and two books make a single page.
    small.report.generate()->save(pageFile);
    const QString notPages = m_dir.filePath(QStringLiteral("not.rel"));
    QFile junk(notPages);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not pages");
    junk.close();

    Library fixture(reporttest::numberedBooks(100));
    withPreview(fixture.report, [&](PreviewWindow* window) {
        // The file is refused with an exception, and the generation must go on as if nothing had
        // been asked.
        QVERIFY_THROWS_EXCEPTION(report::ReportError, window->load(notPages));
        QVERIFY(fixture.report.generating());
        // Loads from within pageAdded, the hardest moment: the generation is in the middle of its
        // work when its pages are replaced.
        connect(&window->document(), &report::Document::pageAdded, window, [&, window] {
            window->load(pageFile);
            QVERIFY(!fixture.report.generating());
        });
        QTRY_VERIFY(!fixture.report.generating());
        QCOMPARE(window->document().pageCount(), 1);
        QCOMPARE(titles(window->document()).size(), 2);
        // Gives a generation that had not really stopped the time to add another page to the
        // loaded one.
        QTest::qWait(20);
        QCOMPARE(window->document().pageCount(), 1);
        window->close();
    });
    // Not at the end of the table, so the generation was cut short and did not simply finish
    // first.
    QVERIFY(!fixture.books.eof());
}

void PreviewTest::noPrinterNoPrinting()
{
    // A precondition, not a result: with the print server pointed at a host that does not exist,
    // print() finds no printer and no paper is used.
    QVERIFY2(qEnvironmentVariable("CUPS_SERVER").contains(QLatin1String("nonexistent")), "tests print nowhere");
    Library fixture(reporttest::numberedBooks(3));
    int beforePrint = 0;
    fixture.report.setBeforePrint([&beforePrint](report::Report&, bool&) { ++beforePrint; });
    QVERIFY(!fixture.report.print());
    // Without a printer the report must give up before its BeforePrint handler, which could change
    // the table.
    QCOMPARE(beforePrint, 0);
    withPreview(fixture.report, [&](PreviewWindow* window) {
        QTRY_VERIFY(!fixture.report.generating());
        // The preview's generation accounts for this one call; the print command below must add
        // none.
        QCOMPARE(beforePrint, 1);
        command(window, "print")->trigger();
        QCOMPARE(beforePrint, 1);
        QCOMPARE(window->document().pageCount(), 1);
        window->close();
    });
}

void PreviewTest::afterPrintOnlyAfterTheLastPage()
{
    Library fixture(reporttest::numberedBooks(25));
    const QString pdf = m_dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QStringList events;
    // The pair works as real handlers do: one changes the table's order for the report, the other
    // puts it back. The index name therefore shows which of them has run.
    fixture.report.setBeforePrint([&](report::Report& report, bool&) {
        events << QStringLiteral("before");
        report.dataSet()->setIndexName(QStringLiteral("icontador"));
    });
    fixture.report.setAfterPrint([&](report::Report& report) {
        // Counts the pages of the PDF from inside the handler, so "after:3" proves that the file
        // was already complete then. 25 books at twelve a page need a third page for the last one.
        events << QStringLiteral("after:%1").arg(reporttest::pageCount(pdf));
        report.dataSet()->setIndexName(QStringLiteral("ititulo"));
    });
    withPreview(fixture.report, [&](PreviewWindow* window) {
        QTRY_VERIFY(!fixture.report.generating());
        window->close();
    });
    // A preview runs BeforePrint but not AfterPrint, so the table is left in counter order.
    QCOMPARE(events, QStringList{QStringLiteral("before")});
    QCOMPARE(fixture.books.indexName(), QStringLiteral("icontador"));
    QVERIFY(fixture.report.print(printer));
    QCOMPARE(events, (QStringList{QStringLiteral("before"), QStringLiteral("before"), QStringLiteral("after:3")}));
    QCOMPARE(fixture.books.indexName(), QStringLiteral("ititulo"));
    // Printed in counter order, from the paper's corner, on A4.
    const QList<reporttest::Word> words = reporttest::words(pdf);
    // The words of a title are separate in the PDF, "Livro" and "00025", so the first word
    // starting with "000" is the first book's number and the header is passed over.
    const auto first = std::find_if(words.begin(), words.end(),
                                    [](const reporttest::Word& w) { return w.text.startsWith(QLatin1String("000")); });
    QVERIFY(first != words.end());
    // In the test data the highest title number has the lowest counter, so this word comes first
    // only when the index set in BeforePrint was used.
    QCOMPARE(first->text, QStringLiteral("00025"));
    QVERIFY(qAbs(first->top - 27.73) <= 0.5);
    // Finds the word on the same line as that number by its height on the page, since "Livro"
    // alone occurs once per book.
    const auto line = std::find_if(words.begin(), words.end(), [&first](const reporttest::Word& w) {
        return w.text == QLatin1String("Livro") && qAbs(w.top - first->top) < 0.1;
    });
    QVERIFY(line != words.end());
    QVERIFY(qAbs(line->left - 35.66) <= 0.5);
}

void PreviewTest::aCancelledPrintFiresNoAfterPrint()
{
    Library fixture(reporttest::numberedBooks(40));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.filePath(QStringLiteral("cancelled.pdf")));
    bool afterPrint = false;
    fixture.report.setBeforePrint([](report::Report& report, bool&) {
        report.dataSet()->setIndexName(QStringLiteral("icontador"));
        // The user presses the progress window's cancel button.
        QTimer::singleShot(0, [] {
            // The test has no pointer to the progress window, so it looks through the top-level
            // widgets and cancels a visible one.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(widget); progress && progress->isVisible())
                    progress->cancel();
        });
    });
    fixture.report.setAfterPrint([&afterPrint](report::Report& report) {
        afterPrint = true;
        report.dataSet()->setIndexName(QStringLiteral("ititulo"));
    });
    QVERIFY(!fixture.report.print(printer));
    QVERIFY(!afterPrint);
    // The index stays as BeforePrint set it, because the handler that would put it back must not
    // run after a cancelled print.
    QCOMPARE(fixture.books.indexName(), QStringLiteral("icontador"));
    QVERIFY(!fixture.books.eof());
    QVERIFY(!fixture.report.generating());
}

void PreviewTest::printingRegenerates()
{
    Library fixture(reporttest::numberedBooks(2));
    const QString pdf = m_dir.filePath(QStringLiteral("regenerated.pdf"));
    withPreview(fixture.report, [&](PreviewWindow* window) {
        QTRY_VERIFY(!fixture.report.generating());
        // Adds a third book after the preview's pages were made, so that the preview and the print
        // have to differ.
        fixture.books.insert();
        fixture.books.field(QStringLiteral("Título")).setValue(QStringLiteral("Livro 00003"));
        fixture.books.post();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(fixture.report.print(printer, window));
        // The preview keeps the pages it showed.
        QCOMPARE(titles(window->document()).size(), 2);
        QVERIFY(window->isVisible());
        window->close();
    });
    const QList<reporttest::Word> words = reporttest::words(pdf);
    // The new book in the PDF shows that print() read the table again and did not reuse the
    // preview's two titles.
    QVERIFY(std::any_of(words.begin(), words.end(), [](const reporttest::Word& w) { return w.text == QLatin1String("00003"); }));
}

void PreviewTest::belongsToTheGivenWindow()
{
    Library fixture(reporttest::numberedBooks(2));
    // On the heap, because the callback deletes it while the preview is still being waited for.
    auto* main = new QWidget;
    main->show();
    fixture.report.setPreviewParent(main);
    QPointer<PreviewWindow> preview;
    bool returned = false;
    withPreview(fixture.report, [&](PreviewWindow* window) {
        preview = window;
        QCOMPARE(window->parentWidget(), main);
        // Having a parent must not embed the preview in it; it stays a window of its own.
        QVERIFY(window->isWindow());
        QTRY_VERIFY(!fixture.report.generating());
        // Qt deletes children with their parent, so the window is destroyed without being closed,
        // and the wait has to end all the same. The callback must not touch it after this.
        delete main; // the main window goes, and its previews with it
    });
    returned = true;
    QVERIFY(returned);
    QVERIFY(preview.isNull());
}

void PreviewTest::aReportTakesItsPreviewsWithIt()
{
    // Held by pointer so that the report can be destroyed while its own preview() is still
    // running.
    auto fixture = std::make_unique<Library>(reporttest::numberedBooks(100));
    QPointer<PreviewWindow> preview;
    withPreview(fixture->report, [&](PreviewWindow* window) {
        preview = window;
        connect(&window->document(), &report::Document::pageAdded, window, [&fixture] {
            // Put off by a timer so that the document is not destroyed while it is emitting
            // pageAdded. The application is the context, since the window goes with the report. A
            // second page may start a second timer, and resetting an empty pointer does nothing.
            QTimer::singleShot(0, qApp, [&fixture] { fixture.reset(); });
        });
    });
    // Being reached at all shows that preview() returned although its report was gone.
    QVERIFY(!fixture);
    QVERIFY(preview.isNull());
}

// Last: once the application is told to end, no event loop of this process waits again.
void PreviewTest::theApplicationEndingEndsTheWaitAndTheGeneration()
{
    Library fixture(reporttest::numberedBooks(100));
    QPointer<PreviewWindow> preview;
    withPreview(fixture.report, [&](PreviewWindow* window) {
        preview = window;
        connect(&window->document(), &report::Document::pageAdded, window, [] { QCoreApplication::exit(0); });
    });
    // Ending the application ends the wait but does not close the window, so the preview must
    // still exist and its pages can be counted.
    QVERIFY(preview);
    const int pages = preview->document().pageCount();
    // The exit comes with the first page, and one more is tolerated; all 100 books would need
    // nine.
    QVERIFY2(pages <= 2, qPrintable(QString::number(pages)));
    QCoreApplication::processEvents();
    // Handling the events left over must not bring the generation back to life.
    QCOMPARE(preview->document().pageCount(), pages);
    delete preview;
    QVERIFY(!fixture.report.generating());
}

TOMARIL_TEST_MAIN(PreviewTest)
#include "tst_preview.moc"
