/*
 * Prints report fixtures through a CUPS server started for this run and inspects the PDF that its
 * queue writes. main points the CUPS client at the server's socket and publishes the server in a
 * file-level pointer before it runs the tests. print() hands a job over and the file appears
 * later, so the page test polls for it before it reads the page count, paper size and word
 * positions.
 */
#include "PdfReader.h"
#include "PrivateCups.h"
#include "ReportFixture.h"

#include <TestApplication.h>

#include <QElapsedTimer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>

using reporttest::Library;

namespace {

// Not owned: it points at the server on main's stack, is set before QTest::qExec and stays valid
// for every test.
reporttest::PrivateCups* cups = nullptr;

// Waits until the queue has written a whole PDF file (the generic PDF
// printer wraps it in printer job language, which poppler reads past).
bool waitForPrintedFile(const QString& path)
{
    // A file still being written can already hold both markers, so its size must also match the
    // previous successful read. With lastSize at -1 the first read can't succeed: a finished file
    // is accepted at the second poll, about 200 ms later. After 60 seconds the wait gives up and
    // returns false.
    QElapsedTimer clock;
    clock.start();
    qint64 lastSize = -1;
    while (clock.elapsed() < 60000) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (bytes.contains("%PDF") && bytes.contains("%%EOF") && bytes.size() == lastSize)
                return true;
            lastSize = bytes.size();
        }
        QTest::qWait(200);
    }
    return false;
}

} // namespace

class CupsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theQueueIsTheDefaultPrinter();
    void printsEveryPageInPlaceOnA4();
    void theSettingsStayWithTheReport();
};

void CupsTest::theQueueIsTheDefaultPrinter()
{
    QVERIFY2(cups->running(), qPrintable(cups->errorLog()));
    QCOMPARE(QPrinterInfo::defaultPrinterName(), QLatin1String(reporttest::PrivateCups::queue));
}

void CupsTest::printsEveryPageInPlaceOnA4()
{
    Library fixture(reporttest::numberedBooks(25));
    QStringList events;
    fixture.report.setBeforePrint([&events](report::Report&, bool&) { events << QStringLiteral("before"); });
    fixture.report.setAfterPrint([&events](report::Report&) { events << QStringLiteral("after"); });
    // A PDF left by an earlier job would satisfy the wait below at once and be checked in place of
    // this one.
    QFile::remove(cups->output());
    QVERIFY(fixture.report.print());
    QCOMPARE(events, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
    QVERIFY2(waitForPrintedFile(cups->output()), qPrintable(cups->errorLog()));

    QCOMPARE(reporttest::pageCount(cups->output()), 3);
    // A4 is 210 x 297 mm, or 595.28 x 841.89 points at 72 to the inch. The pattern leaves room for
    // rounding on either side.
    const QString info = reporttest::run(QStringLiteral("pdfinfo"), {cups->output()});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+59[45][.0-9]* x 84[12][.0-9]* pts"))),
             qPrintable(info));
    const QList<reporttest::Word> words = reporttest::words(cups->output());
    struct Expected {
        QString text;
        int page;
        double left;
        double top;
    };
    const QList<Expected> expected = {
        {QStringLiteral("Relatório"), 1, 11.06, 12.12},    {QStringLiteral("Relatório"), 3, 11.06, 12.12},
        {QStringLiteral("Biblioteca"), 2, 11.06, 16.35},   {QStringLiteral("Título"), 1, 12.12, 27.73},
        {QStringLiteral("Aquisição"), 1, 139.12, 27.73},   {QStringLiteral("05/03/2024"), 1, 158.17, 27.73},
        {QStringLiteral("12345-678"), 1, 35.66, 40.43},
    };
    // Positions are in millimetres from the paper's corner, with half a millimetre of tolerance.
    // The page must match too, because the header words recur on every page.
    for (const Expected& e : expected) {
        const auto word = std::find_if(words.begin(), words.end(), [&e](const reporttest::Word& w) {
            return w.text == e.text && w.page == e.page;
        });
        QVERIFY2(word != words.end(), qPrintable(e.text));
        QVERIFY2(qAbs(word->left - e.left) <= 0.5 && qAbs(word->top - e.top) <= 0.5,
                 qPrintable(QStringLiteral("%1 at %2, %3").arg(e.text).arg(word->left).arg(word->top)));
    }
    // "Livro 00025" reaches the reader as two words, so the number alone is looked up. Twelve
    // books fill a page, which puts 13 to 24 on page 2 and the 25th on page 3.
    const auto last = std::find_if(words.begin(), words.end(), [](const reporttest::Word& w) {
        return w.text == QLatin1String("00025");
    });
    QVERIFY(last != words.end());
    QCOMPARE(last->page, 3);
}

void CupsTest::theSettingsStayWithTheReport()
{
    Library fixture(reporttest::numberedBooks(1));
    QPrinter& printer = fixture.report.printer();
    QCOMPARE(printer.printerName(), QLatin1String(reporttest::PrivateCups::queue));
    QCOMPARE(printer.copyCount(), 1);
    QCOMPARE(printer.printRange(), QPrinter::AllPages);
    printer.setCopyCount(2);
    QVERIFY(fixture.report.print());
    // The same address before and after shows that printing used the report's own printer and did
    // not swap it for a new one. The second fixture below shows that the copy count belongs to one
    // report and is not shared.
    QCOMPARE(&fixture.report.printer(), &printer);
    QCOMPARE(fixture.report.printer().copyCount(), 2);
    QCOMPARE(printer.duplex(), QPrinter::DuplexNone);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QVERIFY(printer.fullPage());
    Library another(reporttest::numberedBooks(1));
    QCOMPARE(another.report.printer().copyCount(), 1);
}

int main(int argc, char** argv)
{
    // The order matters: the environment variable has to be set before the application object
    // exists and asks for printers. Being declared first, the server is also destroyed last, after
    // the application that may still talk to it.
    reporttest::PrivateCups server;
    qputenv("CUPS_SERVER", server.socket().toUtf8());
    cups = &server;
    testsupport::TestApplication app(argc, argv);
    CupsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cups.moc"
