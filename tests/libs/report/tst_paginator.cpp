/*
 * Checks how bands of fixed height are spread over pages, with plain integers in hundredths of a
 * millimetre. Callers must ask needsNewPage(), call startPage() if it says so, and then place()
 * the band; pagesOf() runs that loop and records the page of each band. The band heights of real
 * reports are checked both through the bandsPerPage() formula and through the loop, so the two
 * have to agree.
 */
#include <report/Definition.h>
#include <report/Paginator.h>

#include <QTest>

using report::Paginator;

namespace {

// A4 less the top and bottom margins, and the page header, in hundredths of a millimetre.
const int body = report::PageSetup().bodyHeight();
// 1773 units. With 10 mm margins the body is 29700 - 2000 = 27700, which leaves 25927 for bands on
// each page.
const int header = report::hundredths(17.73);

// The page (from 1) each of `count` bands of `height` lands on.
QList<int> pagesOf(int bodyHeight, int headerHeight, int height, int count)
{
    // No page is open yet, so the first band asks for one whatever its height, and the page
    // numbers start at 1.
    Paginator paginator(bodyHeight, headerHeight);
    QList<int> pages;
    for (int i = 0; i < count; ++i) {
        if (paginator.needsNewPage(height))
            paginator.startPage();
        paginator.place(height);
        pages << paginator.pageCount();
    }
    return pages;
}

} // namespace

class PaginatorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bandsPerPage_data();
    void bandsPerPage();
    void firstRecordOfPageTwo_data();
    void firstRecordOfPageTwo();
    void aBandAsHighAsTheSpaceLeftStartsANewPage();
    void bandsFollowEachOtherBelowTheHeader();
};

void PaginatorTest::bandsPerPage_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("perPage");
    QTest::newRow("library") << 23.28 << 11;
    QTest::newRow("borrowers") << 25.40 << 10;
    QTest::newRow("frequent borrowers") << 25.40 << 10;
    QTest::newRow("authors") << 8.47 << 30;
    QTest::newRow("styles") << 8.47 << 30;
    QTest::newRow("loans") << 14.82 << 17;
    // Twelve bands of 2117 take 25404 of the 25927 units; a thirteenth would need 27521.
    QTest::newRow("books by title") << 21.17 << 12;
    QTest::newRow("books by location") << 21.17 << 12;
    QTest::newRow("most lent books") << 21.17 << 12;
}

void PaginatorTest::bandsPerPage()
{
    QFETCH(double, height);
    QFETCH(int, perPage);
    QCOMPARE(Paginator::bandsPerPage(body, header, report::hundredths(height)), perPage);
}

void PaginatorTest::firstRecordOfPageTwo_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("record"); // from 1
    QTest::newRow("31st author") << 8.47 << 31;
    QTest::newRow("13th book") << 21.17 << 13;
    QTest::newRow("11th borrower") << 25.40 << 11;
    QTest::newRow("12th library record") << 23.28 << 12;
    QTest::newRow("18th loan") << 14.82 << 18;
}

void PaginatorTest::firstRecordOfPageTwo()
{
    QFETCH(double, height);
    QFETCH(int, record);
    // Three times the record number is more than two full pages of bands, so page 3 is sure to be
    // reached.
    const QList<int> pages = pagesOf(body, header, report::hundredths(height), 3 * record);
    // indexOf() counts from 0, so record 31 is found at index 30. Page 3 then starts at index 60,
    // which shows that later pages hold as many bands as the first.
    QCOMPARE(pages.indexOf(2), record - 1);
    QCOMPARE(pages.indexOf(3), 2 * (record - 1));
}

void PaginatorTest::aBandAsHighAsTheSpaceLeftStartsANewPage()
{
    // 900 below the header: two bands of 300 leave exactly 300, which is not enough.
    QCOMPARE(pagesOf(1000, 100, 300, 4), (QList<int>{1, 1, 2, 2}));
    // One unit less fits a third.
    QCOMPARE(pagesOf(1000, 100, 299, 4), (QList<int>{1, 1, 1, 2}));
}

void PaginatorTest::bandsFollowEachOtherBelowTheHeader()
{
    Paginator paginator(1000, 100);
    QVERIFY(paginator.needsNewPage(10));
    // startPage() returns the page's index from 0, while place() returns the top of the band
    // within the body. Bands of 250 thus start at 100 and 350, and 1000 - 100 - 500 = 400 remains.
    // A band of 399 still fits there, one of 400 does not.
    QCOMPARE(paginator.startPage(), 0);
    QCOMPARE(paginator.place(250), 100);
    QCOMPARE(paginator.place(250), 350);
    QCOMPARE(paginator.spaceLeft(), 400);
    QVERIFY(!paginator.needsNewPage(399));
    QVERIFY(paginator.needsNewPage(400));
}

// The pagination is arithmetic, so the tests run without an application object.
QTEST_APPLESS_MAIN(PaginatorTest)
#include "tst_paginator.moc"
