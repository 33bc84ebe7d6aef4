/*
 * Checks the page breaks of the reports by feeding their band heights to report::Paginator,
 * without generating a page or reading a record. One fixture serves all the rows, as the test only
 * reads from its reports. Each row first confirms the header and detail heights, then places
 * enough detail bands to reach page 3 and compares the result with Paginator::bandsPerPage().
 */
#include "ReportFixture.h"

#include <TestApplication.h>

#include <report/Paginator.h>

#include <QTest>

// How many records each report puts on a page, from its band heights alone.
class PaginationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Built here and not in the constructor, so it exists only while the tests run;
    // cleanupTestCase() frees it before the application ends.
    void initTestCase() { m_fixture = std::make_unique<reportfixture::Fixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }
    void recordsPerPage_data();
    void recordsPerPage();

private:
    std::unique_ptr<reportfixture::Fixture> m_fixture;
};

// Eleven bands of 2328 take 25608 and thirty of 847 take 25410, while a 31st would make 26257. The
// rows therefore agree with one room for details of at least 25608 and less than 26257. A changed
// detail height needs its perPage worked out again.
void PaginationTest::recordsPerPage_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("detailHeight"); // in hundredths of a millimetre
    QTest::addColumn<int>("perPage");

    QTest::newRow("library") << "RbibliotecaForm" << 2328 << 11;
    QTest::newRow("borrowers") << "RClienteForm" << 2540 << 10;
    QTest::newRow("authors") << "RAutorForm" << 847 << 30;
    QTest::newRow("styles") << "REstilosForm" << 847 << 30;
    QTest::newRow("books by title") << "RLivroForm" << 2117 << 12;
    QTest::newRow("books by location") << "RLivroLForm" << 2117 << 12;
    QTest::newRow("loans") << "RRetiradaForm" << 1482 << 17;
    QTest::newRow("most lent books") << "RMaisRetiradoForm" << 2117 << 12;
    QTest::newRow("frequent borrowers") << "RClientesFreqForm" << 2540 << 10;
}

// Walks the bands as a generation places them: the record after a full
// page (the 31st author, the 13th book) is the first of page 2.
void PaginationTest::recordsPerPage()
{
    QFETCH(QString, form);
    QFETCH(int, detailHeight);
    QFETCH(int, perPage);

    const report::Report& report = *m_fixture->hosts->byName(form)->QR1;
    QCOMPARE(report.pageHeader().height(), 1773);
    QStringList header;
    for (const report::Element& element : report.pageHeader().elements())
        header << element.name();
    // The order of the elements counts too, not just their names.
    QCOMPARE(header, (QStringList{QStringLiteral("QRLabel1"), QStringLiteral("QRSysData1"), QStringLiteral("QRDBText1"),
                                  QStringLiteral("QRShape1")}));
    QCOMPARE(report.detail().height(), detailHeight);

    report::Paginator paginator(report.pageSetup().bodyHeight(), report.pageHeader().height());
    QList<int> pageOfRecord;
    // Two full pages and one record more. With perPage 12 that is 25 records: indexes 0 to 11 fall
    // on page 1, 12 to 23 on page 2 and 24 on page 3.
    for (int record = 0; record < 2 * perPage + 1; ++record) {
        // The question comes before place(), so a band that doesn't fit opens the next page
        // instead of running over the current one.
        if (paginator.needsNewPage(detailHeight))
            paginator.startPage();
        paginator.place(detailHeight);
        pageOfRecord << paginator.pageCount();
    }
    QCOMPARE(pageOfRecord.at(perPage - 1), 1);
    QCOMPARE(pageOfRecord.at(perPage), 2);
    QCOMPARE(pageOfRecord.at(2 * perPage - 1), 2);
    QCOMPARE(pageOfRecord.at(2 * perPage), 3);
    // The direct calculation has to give the same number as the walk above.
    QCOMPARE(report::Paginator::bandsPerPage(report.pageSetup().bodyHeight(), 1773, detailHeight), perPage);
}

TOMARIL_TEST_MAIN(PaginationTest)
#include "tst_pagination.moc"
