/*
 * Drives a StringGrid through its cell and row calls and checks the outcome both in the grid's own
 * coordinates and through its Qt model. The grid counts its title row as row 0, while the model
 * shows that row as its horizontal header, so grid row r is model row r - 1. Each test builds its
 * own grid and sets the column count before it writes cells.
 */
#include <TestApplication.h>

#include <dbwidgets/StringGrid.h>

#include <QHeaderView>
#include <QTest>

using dbwidgets::StringGrid;

class StringGridTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void titleRowIsTheHeader();
    void cellsOutsideTheGridAreEmptyAndIgnored_data();
    void cellsOutsideTheGridAreEmptyAndIgnored();
    void manyRowsHoldOnlyWhatWasWritten();
    void clearRowsKeepsTheRowCount();
    void shrinkingDropsTheRowsBelow();
};

void StringGridTest::titleRowIsTheHeader()
{
    StringGrid grid;
    grid.setColCount(2);
    grid.setCell(0, 0, QStringLiteral("Título"));
    grid.setCell(1, 0, QStringLiteral("Autor"));
    // The title row exists without a setRowCount call; it counts for the grid but not for the
    // model, hence 1 against 0.
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.model()->rowCount(), 0);
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Autor"));
    QCOMPARE(grid.cell(0, 0), QStringLiteral("Título"));
    grid.setRowCount(3);
    grid.setCell(1, 2, QStringLiteral("x"));
    // The grid takes column then row, the model row then column: cell(1, 2) is index(1, 1).
    QCOMPARE(grid.model()->index(1, 1).data().toString(), QStringLiteral("x"));
    QCOMPARE(grid.cell(1, 2), QStringLiteral("x"));
    grid.setDefaultRowHeight(16);
    QCOMPARE(grid.verticalHeader()->defaultSectionSize(), 16);
    QVERIFY(!grid.tabKeyNavigation());
}

void StringGridTest::cellsOutsideTheGridAreEmptyAndIgnored_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    // The grid has 2 columns and 3 rows, so row 3 and column 2 are the first values past the end.
    QTest::newRow("row past the last") << 0 << 3;
    QTest::newRow("column past the last") << 2 << 1;
    QTest::newRow("negative row") << 0 << -1;
    QTest::newRow("negative column") << -1 << 1;
}

void StringGridTest::cellsOutsideTheGridAreEmptyAndIgnored()
{
    QFETCH(int, column);
    QFETCH(int, row);
    StringGrid grid;
    grid.setColCount(2);
    grid.setRowCount(3);
    grid.setCell(column, row, QStringLiteral("x"));
    // A write outside must neither be readable afterwards nor enlarge the grid.
    QCOMPARE(grid.cell(column, row), QString());
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.colCount(), 2);
}

void StringGridTest::manyRowsHoldOnlyWhatWasWritten()
{
    StringGrid grid;
    grid.setColCount(5);
    grid.setRowCount(200001);
    grid.setCell(4, 7, QStringLiteral("Sim"));
    QCOMPARE(grid.rowCount(), 200001);
    QCOMPARE(grid.cell(4, 7), QStringLiteral("Sim"));
    QCOMPARE(grid.cell(4, 200000), QString());
    // Model row 199999 is grid row 200000, the last one.
    QCOMPARE(grid.model()->index(199999, 4).data().toString(), QString());
}

void StringGridTest::clearRowsKeepsTheRowCount()
{
    StringGrid grid;
    grid.setColCount(2);
    grid.setCell(0, 0, QStringLiteral("T"));
    grid.setRowCount(5);
    for (int row = 1; row < 5; ++row)
        grid.setCell(1, row, QString::number(row));
    // Both bounds are inclusive: rows 2 and 3 are emptied, 1 and 4 stay.
    grid.clearRows(2, 3);
    QCOMPARE(grid.cell(1, 1), QStringLiteral("1"));
    QCOMPARE(grid.cell(1, 2), QString());
    QCOMPARE(grid.cell(1, 3), QString());
    QCOMPARE(grid.cell(1, 4), QStringLiteral("4"));
    grid.clearRows(0, 4); // the title row stays
    QCOMPARE(grid.cell(0, 0), QStringLiteral("T"));
    QCOMPARE(grid.cell(1, 4), QString());
    QCOMPARE(grid.rowCount(), 5);
}

void StringGridTest::shrinkingDropsTheRowsBelow()
{
    StringGrid grid;
    grid.setColCount(1);
    grid.setRowCount(4);
    grid.setCell(0, 3, QStringLiteral("c"));
    grid.setRowCount(3);
    // Growing again must give an empty row, so shrinking has to discard the text, not just hide
    // it.
    grid.setRowCount(4);
    QCOMPARE(grid.cell(0, 3), QString());
}

TOMARIL_TEST_MAIN(StringGridTest)
#include "tst_stringgrid.moc"
