/*
 * Runs the library's reports against fixture tables and checks what they do to the shared cursor:
 * the index and record they leave, how a cancelled print differs from a finished one, and when
 * table data is read. Each test builds its own Fixture from threeOfEach(), takes a report from its
 * hosts and looks at the same tables through the fixture's module. previewAndClose() and printTo()
 * drive the runs with zero-interval timers, because the test has to act while the report call has
 * not yet returned. To print from an open preview, a test calls printTo() inside the whileOpen
 * callback.
 */
#include "PdfPages.h"
#include "ReportFixture.h"

#include <TestApplication.h>

#include <report/Page.h>
#include <report/PreviewWindow.h>

#include <QApplication>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// The order each report walks its table in, what it leaves on the shared
// cursor after a preview and after printing, and what it reads.
namespace {

using reportfixture::Values;

// Replaces the book, borrower and loan rows of fullRecords() and leaves its other tables alone.
// The values are chosen so that the last record shows which order was walked: books end on "Vidas
// Secas" by title but on "Iracema" (C-1) by location. Changing a value here can change the
// expected lastRecord in indexLeftBehind_data().
reportfixture::Records threeOfEach()
{
    reportfixture::Records records = reportfixture::fullRecords();
    const auto book = [](const char* title, const char* location, int counter) {
        return Values{{QStringLiteral("Título"), QString::fromUtf8(title)},
                      {QStringLiteral("Localizacao"), QString::fromUtf8(location)},
                      {QStringLiteral("Contador"), counter}};
    };
    records[QStringLiteral("Livro")] = {book("Dom Casmurro", "B-2", 4), book("Iracema", "C-1", 9),
                                        book("Vidas Secas", "A-3", 1)};
    const auto borrower = [](const char* name, int counter) {
        return Values{{QStringLiteral("Nome"), QString::fromUtf8(name)}, {QStringLiteral("Contador"), counter}};
    };
    // By name the last borrower is Carla Dias; by counter, from 5 down to 0, it is Bruno Lima.
    records[QStringLiteral("Cliente")] = {borrower("Carla Dias", 2), borrower("Ana Souza", 5),
                                          borrower("Bruno Lima", 0)};
    const auto loan = [](const char* name, const char* title) {
        return Values{{QStringLiteral("Nome"), QString::fromUtf8(name)},
                      {QStringLiteral("Titulo"), QString::fromUtf8(title)}};
    };
    // The two loans sort in opposite ways: by title Ana Souza's "Vidas Secas" is last, by name
    // Bruno Lima is last.
    records[QStringLiteral("Retirada")] = {loan("Bruno Lima", "Iracema"), loan("Ana Souza", "Vidas Secas")};
    return records;
}

// Opens the report's preview, waits until its generation has ended, runs
// `whileOpen` and closes the window, which ends the preview.
void previewAndClose(report::Report& report, const std::function<void(report::PreviewWindow&)>& whileOpen = {})
{
    // Connected before preview() is called, since the window is announced from within that call.
    // The lambda holds whileOpen by reference, which is valid only until this function returns.
    const QMetaObject::Connection opened =
        QObject::connect(&report, &report::Report::previewOpened, [&whileOpen](QWidget* window) {
            auto* preview = qobject_cast<report::PreviewWindow*>(window);
            // Owned by the preview window, so the timer goes away with it.
            auto* poll = new QTimer(preview);
            QObject::connect(poll, &QTimer::timeout, preview, [preview, poll, &whileOpen] {
                if (preview->generationRunning())
                    return;
                // Stopped before the callback runs: a print started there processes events, and a
                // timer still running would enter whileOpen a second time.
                poll->stop();
                if (whileOpen)
                    whileOpen(*preview);
                preview->close();
            });
            // With an interval of 0 the timer fires whenever the event loop has nothing else to
            // do, so generation goes on between two polls.
            poll->start(0);
        });
    report.preview();
    // Without this, a second previewAndClose() on the same report would also call the first
    // lambda, whose whileOpen no longer exists.
    QObject::disconnect(opened);
}

// A printing run to a PDF file; cancelled from its progress window after
// the first record when `cancel` is set.
bool printTo(report::Report& report, const QString& file, bool cancel = false)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // Lives on the stack for the length of the run; its connection ends with it, also when no
    // progress window ever showed up.
    QTimer canceller;
    if (cancel) {
        QObject::connect(&canceller, &QTimer::timeout, [&canceller] {
            // The progress window is created inside print() and can't be reached from here, so it
            // is looked up by type and object name among the top-level windows. Until it is
            // visible the timer simply tries again.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(window);
                    progress && progress->objectName() == QLatin1String("printProgress") && progress->isVisible()) {
                    progress->cancel();
                    // One cancel is enough; the timer must not look for the window again while the
                    // run winds down.
                    canceller.stop();
                }
        });
        canceller.start(0);
    }
    return report.print(printer);
}

// The texts of a page, in the order they were printed.
QStringList texts(const report::Page& page)
{
    // Items of other kinds, such as shapes, are skipped, so callers can test for a title with
    // contains().
    QStringList all;
    for (const report::PageItem& item : page.items)
        if (item.kind == report::PageItem::Kind::Text)
            all << item.text;
    return all;
}

// The titles in the book file, read apart from the data module.
QStringList storedTitles(const testsupport::TableFiles& folder)
{
    // A second Table on the same file sees only what has been posted to it, not an edit still
    // pending in the module's table. No index is set, so callers should not rely on the order of
    // the titles.
    dataset::Table reader(QStringLiteral("Reader"));
    reader.setDirectory(folder.directory());
    reader.setFileName(QStringLiteral("Livro.DB"));
    reader.setReadOnly(true);
    reader.open();
    QStringList titles;
    for (; !reader.eof(); reader.next())
        titles << reader.field(QStringLiteral("Título")).asString();
    return titles;
}

// Finds a main table by its exact name, letter case included. An unknown name ends the test
// program through qFatal(), which doesn't return, so no value is needed after it. The reference
// belongs to the module and must not outlive the fixture.
dataset::Table& table(TDataModulo& module, const QString& name)
{
    for (dataset::Table* each : module.TabelasPrincipais())
        if (each->name() == name)
            return *each;
    qFatal("no table %s", qPrintable(name));
}

} // namespace

class OrdersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void indexLeftBehind_data();
    void indexLeftBehind();
    void cancelledPrintKeepsTheCounterOrder_data();
    void cancelledPrintKeepsTheCounterOrder();
    void printReadsTheTablesAfresh();
    void pendingEditSettledFirst_data();
    void pendingEditSettledFirst();

private:
    // Shared by the tests of this class and removed with the object; each test writes under its
    // own file name.
    QTemporaryDir m_output;
};

// The index names before, after a preview and after printing differ only where the report changes
// them. The two counter reports are the case to watch: a preview leaves the counter index set,
// while a finished print puts the title or name index in place.
void OrdersTest::indexLeftBehind_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("indexBefore"); // switched to before the report; none for the table's own
    QTest::addColumn<QString>("afterPreview");
    QTest::addColumn<QString>("keyField");
    QTest::addColumn<QString>("lastRecord"); // its value on the record the cursor is left on
    QTest::addColumn<QString>("afterPrint");

    QTest::newRow("borrowers") << "RClienteForm" << "Cliente" << "iCcodigo" << "inome" << "Nome" << "Carla Dias" << "inome";
    QTest::newRow("books by title") << "RLivroForm" << "Livro" << "icodigo" << "ititulo" << "Título" << "Vidas Secas"
                                    << "ititulo";
    QTest::newRow("books by location") << "RLivroLForm" << "Livro" << "ititulo" << "ilocalizacao" << "Título" << "Iracema"
                                       << "ilocalizacao";
    // Counters 9, 4 and 1 belong to "Iracema", "Dom Casmurro" and "Vidas Secas". The walk goes
    // from most to least lent, so the cursor ends on the book with 1.
    QTest::newRow("most lent books") << "RMaisRetiradoForm" << "Livro" << "ititulo" << "icontador" << "Título" << "Vidas Secas"
                                     << "ititulo";
    QTest::newRow("frequent borrowers") << "RClientesFreqForm" << "Cliente" << "inome" << "iContador"
                                        << "Nome" << "Bruno Lima" << "inome";
    // This row and the next use the same report. With the title index already set the walk stays
    // in title order; from the table's own order it switches to the name index.
    QTest::newRow("loans by title") << "RRetiradaForm" << "Retirada" << "ititulo" << "ititulo" << "Nome" << "Ana Souza"
                                    << "ititulo";
    QTest::newRow("loans by name") << "RRetiradaForm" << "Retirada" << "" << "inome" << "Nome" << "Bruno Lima" << "inome";
    QTest::newRow("authors") << "RAutorForm" << "Autor" << "" << "Iautor" << "Autor" << "Machado de Assis" << "Iautor";
    // The library report sets no index, so the name stays empty throughout.
    QTest::newRow("library") << "RbibliotecaForm" << "Biblioteca" << "" << "" << "Nome" << "Biblioteca Pública Tomaril" << "";
}

void OrdersTest::indexLeftBehind()
{
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(QString, indexBefore);
    QFETCH(QString, afterPreview);
    QFETCH(QString, keyField);
    QFETCH(QString, lastRecord);
    QFETCH(QString, afterPrint);

    reportfixture::Fixture fixture(threeOfEach());
    // The leading :: is needed because QFETCH has declared a local QString called table, which
    // hides the function.
    dataset::Table& walked = ::table(*fixture.module, table);
    if (!indexBefore.isEmpty())
        walked.setIndexName(indexBefore);
    report::Report& report = *fixture.hosts->byName(form)->QR1;

    previewAndClose(report);
    // Index names are compared without regard to letter case here; the cancelled print test below
    // compares them exactly.
    QCOMPARE(walked.indexName().toLower(), afterPreview.toLower());
    QCOMPARE(walked.field(keyField).asString(), lastRecord);

    // Printing from an open preview runs the handlers again, and AfterPrint last.
    previewAndClose(report, [&](report::PreviewWindow&) {
        // QVERIFY returns from the lambda only. A failure is recorded, but the window still closes
        // and the checks below still run.
        QVERIFY(printTo(report, m_output.filePath(QStringLiteral("printed.pdf"))));
    });
    QCOMPARE(walked.indexName().toLower(), afterPrint.toLower());
    // The runs above must not have reported an error through the application either.
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
}

// Only the two reports that walk by counter are listed, as they are the ones whose index differs
// between a preview and a finished print.
void OrdersTest::cancelledPrintKeepsTheCounterOrder_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("counterIndex");

    QTest::newRow("most lent books") << "RMaisRetiradoForm" << "Livro" << "icontador";
    QTest::newRow("frequent borrowers") << "RClientesFreqForm" << "Cliente" << "iContador";
}

// A run cancelled from its progress window is no printing run: AfterPrint
// does not fire and the counter order stays, as after a preview.
void OrdersTest::cancelledPrintKeepsTheCounterOrder()
{
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(QString, counterIndex);

    reportfixture::Fixture fixture(threeOfEach());
    dataset::Table& walked = ::table(*fixture.module, table);
    // Prints without a preview first; print() returns false for a cancelled run, hence the
    // negation.
    QVERIFY(!printTo(*fixture.hosts->byName(form)->QR1, m_output.filePath(QStringLiteral("cancelled.pdf")), true));
    QCOMPARE(walked.indexName(), counterIndex);
}

// The printed copy shows the tables at the moment of printing: a book added
// while the preview is open is in it, and the preview keeps what it showed.
void OrdersTest::printReadsTheTablesAfresh()
{
    reportfixture::Fixture fixture(threeOfEach());
    report::Report& report = *fixture.hosts->byName(QStringLiteral("RLivroForm"))->QR1;
    const QString file = m_output.filePath(QStringLiteral("fresh.pdf"));
    QStringList previewed;
    previewAndClose(report, [&](report::PreviewWindow& preview) {
        // The same table object the report walks, so this insert moves the shared cursor while the
        // preview is open.
        dataset::Table& books = fixture.module->Livro;
        books.insert();
        books.field(QStringLiteral("Título")).setValue(QStringLiteral("Zélia"));
        books.post();
        QVERIFY(printTo(report, file));
        // Read after the print, not before, so that it would also show a preview page changed by
        // the printing run.
        previewed = texts(preview.document().page(0));
    });
    QVERIFY(previewed.contains(QStringLiteral("Vidas Secas")));
    QVERIFY(!previewed.contains(QStringLiteral("Zélia")));
    QStringList words;
    // The words come one by one, so the check below looks for "Secas" and not for the full title.
    // The four books fit on the first page; value(0) gives an empty list if the PDF has no page.
    for (const pdfpages::Word& word : pdfpages::readWords(file).value(0))
        words << word.text;
    QVERIFY(words.contains(QStringLiteral("Secas")));
    QVERIFY(words.contains(QStringLiteral("Zélia")));
}

void OrdersTest::pendingEditSettledFirst_data()
{
    QTest::addColumn<bool>("modified");
    QTest::newRow("changed: posted") << true;
    QTest::newRow("unchanged: cancelled") << false;
}

// An edit left pending on the shared table, by whatever window, is settled
// before the first record is read.
void OrdersTest::pendingEditSettledFirst()
{
    QFETCH(bool, modified);

    reportfixture::Fixture fixture(threeOfEach());
    dataset::Table& books = fixture.module->Livro;
    // The report sets its own index, so starting from another one makes it switch orders with the
    // edit still open.
    books.setIndexName(QStringLiteral("icodigo"));
    // The cursor is on "Dom Casmurro", the first book stored. When modified is true its title
    // becomes "Alterado" and the old one disappears; otherwise it is printed as before.
    books.edit();
    if (modified)
        books.field(QStringLiteral("Título")).setValue(QStringLiteral("Alterado"));
    QStringList previewed;
    previewAndClose(*fixture.hosts->byName(QStringLiteral("RLivroForm"))->QR1,
                    [&](report::PreviewWindow& preview) { previewed = texts(preview.document().page(0)); });
    QCOMPARE(books.state(), dataset::Table::State::Browse);
    QCOMPARE(previewed.contains(QStringLiteral("Alterado")), modified);
    QVERIFY(previewed.contains(QStringLiteral("Iracema")));
    QCOMPARE(previewed.contains(QStringLiteral("Dom Casmurro")), !modified);
    // Looks in the file as well, since the preview alone would not tell a posted change from one
    // held in memory.
    QCOMPARE(storedTitles(fixture.folder).contains(QStringLiteral("Alterado")), modified);
}

// The .moc file included after this line holds the meta-object code that Q_OBJECT needs when the
// class is defined in a .cpp file.
TOMARIL_TEST_MAIN(OrdersTest)
#include "tst_orders.moc"
