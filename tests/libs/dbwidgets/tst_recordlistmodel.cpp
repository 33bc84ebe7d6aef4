/*
 * Checks that RecordListModel presents a table's visible records as rows and keeps them in step
 * with the table's index, filter, cursor, pending edit and open state. Tests that change data
 * build their own small tables, while those about reading far down a list share one table of 1000
 * names. In that table the number in a name equals its row, so a wrongly placed row shows at once.
 * Elsewhere the expected result comes by a second route: the record under the cursor, a direct
 * read of the table, or a plain search through the full list.
 */
#include "Catalogue.h"

#include <TestApplication.h>

#include <dbwidgets/RecordListModel.h>

#include <dataset/Filter.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using dbwidgets::RecordListModel;

namespace {

// Asks for each row through data(), so it makes the model read its whole list. A closed table has
// no rows and gives an empty list.
QStringList column(const RecordListModel& model, int col = 0)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, col).data().toString();
    return texts;
}

// Many styles, "Estilo 000" to "Estilo <count - 1>", numbered from 1.
struct ManyStyles {
    // Members are destroyed in reverse order, so the source goes before the table it points to,
    // and the table before the holder of its files.
    testsupport::TableFiles files;
    dataset::Table styles{QStringLiteral("Style")};
    dataset::DataSource source;

    explicit ManyStyles(int count)
    {
        QList<QVariantList> rows;
        // Padding to three digits makes name order equal number order: 7 becomes "Estilo 007".
        // This holds up to a count of 1000; a name "Estilo 1000" would sort between 100 and 101.
        for (int i = 0; i < count; ++i)
            rows.append({QStringLiteral("Estilo %1").arg(i, 3, 10, QLatin1Char('0'))});
        files.create(QStringLiteral("Style.db"), catalogue::styleSchema(), rows);
        styles.setDirectory(files.directory());
        styles.setFileName(QStringLiteral("Style.db"));
        // By this index row n holds "Estilo n", which the tests on the shared table rely on.
        styles.setIndexName(QStringLiteral("iName"));
        styles.open();
        source.setTable(&styles);
    }
};

} // namespace

class RecordListModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first test, so the table and its cursor position carry
    // over from test to test.
    void initTestCase() { m_many = std::make_unique<ManyStyles>(1000); }
    void showsVisibleRecordsInOrder();
    void displayTextsOfEveryKind();
    void followsOrderFilterAndState();
    void readsInWindows();
    void findsByBeginning_data();
    void findsByBeginning();
    void movesTheCursor();
    void knowsTheCurrentRowAfterEveryMove_data();
    void knowsTheCurrentRowAfterEveryMove();
    void readsEveryWindowRight();
    void findsAsAFullReadWould_data();
    void findsAsAFullReadWould();
    void showsThePendingEditOfTheCurrentRecord();
    void titlesCanBeSet();

private:
    // Tests move this table's cursor but change none of its records. One that depends on the
    // cursor has to place it first.
    std::unique_ptr<ManyStyles> m_many;
};

void RecordListModelTest::showsVisibleRecordsInOrder()
{
    catalogue::Fixture data;
    RecordListModel model;
    // The tester checks the model's signals and indexes against Qt's rules as they change, and
    // reports a breach as a test failure. Being attached before the source is set, it sees the
    // model fill up too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setDataSource(&data.styleSource);
    model.setFieldNames({QStringLiteral("Name"), QStringLiteral("Code")});
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Code"));
    QCOMPARE(column(model), catalogue::styleNamesInOrder());
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("3"));
    // The value role keeps the field's own type, a number here, where the display role gives the
    // text "3".
    QCOMPARE(model.index(0, 1).data(RecordListModel::ValueRole), QVariant(3));
    // Reading the list leaves the cursor alone.
    QCOMPARE(data.styleName(), QStringLiteral("Conto"));
    data.styles.last();
    QCOMPARE(data.styleName(), QStringLiteral("Terror"));
    // Row 10 is the last of the eleven styles. Reading it must not move the cursor either, now
    // that the cursor stands away from the top.
    QCOMPARE(model.index(10, 0).data().toString(), QStringLiteral("Terror"));
    QCOMPARE(data.styleName(), QStringLiteral("Terror"));
}

void RecordListModelTest::displayTextsOfEveryKind()
{
    catalogue::Fixture data;
    RecordListModel model;
    model.setDataSource(&data.bookSource);
    model.setFieldNames({QStringLiteral("Title"), QStringLiteral("Postcode"), QStringLiteral("Bought"),
                         QStringLiteral("Price"), QStringLiteral("OnLoan"), QStringLiteral("Code")});
    const auto rowTexts = [&](int row) {
        QStringList texts;
        for (int col = 0; col < model.columnCount(); ++col)
            texts << model.index(row, col).data().toString();
        return texts;
    };
    // The price has a no-break space after the currency sign; an ordinary space would not compare
    // equal.
    QCOMPARE(rowTexts(0), (QStringList{QStringLiteral("Dom Casmurro"), QStringLiteral("01310-100"),
                                       QStringLiteral("05/03/2024"), QStringLiteral("R$\u00a01.234,50"),
                                       QStringLiteral("True"), QStringLiteral("1")}));
    // The third book lacks these values. Its postcode still shows the hyphen, with five blanks
    // before it and three after, while the date, price and loan flag show nothing.
    QCOMPARE(rowTexts(2), (QStringList{QStringLiteral("Memórias Póstumas"), QStringLiteral("     -   "), QString(),
                                       QString(), QString(), QStringLiteral("3")}));
    // The same texts the fields give for the current record.
    for (int col = 0; col < model.columnCount(); ++col)
        QCOMPARE(rowTexts(0)[col], data.books.field(model.fieldNames()[col]).displayText());
}

void RecordListModelTest::followsOrderFilterAndState()
{
    catalogue::Fixture data;
    RecordListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setDataSource(&data.styleSource);
    model.setFieldNames({QStringLiteral("Name")});
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Changing the index must reorder the rows without the source being set again.
    data.styles.setIndexName(QStringLiteral("iCode"));
    QCOMPARE(column(model), catalogue::styleNames());
    dataset::Filter filter(data.styleSource, QStringLiteral("Code>8"));
    // Code>8 leaves three of the eleven styles, still listed by code.
    filter.setActive(true);
    QCOMPARE(column(model), (QStringList{QStringLiteral("Mito"), QStringLiteral("Sátira"), QStringLiteral("Terror")}));
    data.styles.edit();
    data.styles.field(QStringLiteral("Name")).setValue(QStringLiteral("Mitologia"));
    data.styles.post();
    // The rename keeps its row because the order is by code, not by name.
    QCOMPARE(column(model).front(), QStringLiteral("Mitologia"));
    data.styles.insert();
    // A record being inserted is no row until it is posted, so the count stays at 3.
    QCOMPARE(model.rowCount(), 3);
    data.styles.cancel();
    data.styles.close();
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(column(model).isEmpty());
    data.styles.open();
    // The filter outlives closing and opening the table: 3 rows come back, not 11.
    QCOMPARE(model.rowCount(), 3);
    // Starting an edit changes no row.
    const qsizetype before = resets.size();
    data.styles.edit();
    QCOMPARE(resets.size(), before);
    data.styles.cancel();
    data.styleSource.setTable(&data.books);
    // Swapping the table must cost exactly one reset, though the rows, the table and its record
    // count all change.
    QCOMPARE(resets.size(), before + 1);
    QCOMPARE(model.rowCount(), 4);
}

void RecordListModelTest::readsInWindows()
{
    RecordListModel model;
    model.setDataSource(&m_many->source);
    model.setFieldNames({QStringLiteral("Name")});
    QCOMPARE(model.rowCount(), 1000);
    // The order matters: the far end, the start and the middle force jumps, then 63, 64 and 65
    // step through neighbours, and 498 lies just before a row read earlier.
    for (const int row : {999, 0, 500, 63, 64, 65, 498, 777})
        QCOMPARE(model.index(row, 0).data().toString(), QStringLiteral("Estilo %1").arg(row, 3, 10, QLatin1Char('0')));
    // Row 1000 is one past the end, so its index is invalid and gives an empty QVariant.
    QVERIFY(!model.index(1000, 0).data().isValid());
}

void RecordListModelTest::findsByBeginning_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("text");
    // A limit of -1 asks for every match.
    QTest::addColumn<int>("hits");
    QTest::addColumn<QList<int>>("rows");
    // The small "e" shows that case is ignored unless the search asks for it.
    QTest::newRow("first of several") << 0 << "estilo 12" << 1 << QList<int>{120};
    QTest::newRow("all of them") << 0 << "Estilo 12" << -1 << QList<int>{120, 121, 122, 123, 124, 125, 126, 127, 128, 129};
    // The search begins at the start row itself: 125 counts as a hit, 120 to 124 are passed over,
    // and the limit of 2 stops it at 126.
    QTest::newRow("from the start row") << 125 << "Estilo 12" << 2 << QList<int>{125, 126};
    // Rows 900 to 999 all begin with "Estilo 9", so the search has to go on from the top and finds
    // row 0.
    QTest::newRow("wrapping round") << 900 << "Estilo 0" << 1 << QList<int>{0};
    QTest::newRow("far down") << 0 << "Estilo 998" << 1 << QList<int>{998};
    QTest::newRow("none") << 0 << "Conto" << 1 << QList<int>{};
}

void RecordListModelTest::findsByBeginning()
{
    QFETCH(int, from);
    QFETCH(QString, text);
    QFETCH(int, hits);
    QFETCH(QList<int>, rows);
    // A new model for each data row means that no search profits from rows read by the one before.
    RecordListModel model;
    model.setDataSource(&m_many->source);
    model.setFieldNames({QStringLiteral("Name")});
    QList<int> found;
    for (const QModelIndex& index :
         model.match(model.index(from, 0), Qt::DisplayRole, text, hits, Qt::MatchStartsWith | Qt::MatchWrap))
        found << index.row();
    QCOMPARE(found, rows);
}

void RecordListModelTest::movesTheCursor()
{
    catalogue::Fixture data;
    RecordListModel model;
    model.setDataSource(&data.styleSource);
    model.setFieldNames({QStringLiteral("Name")});
    QCOMPARE(model.currentRow(), 0);
    QVERIFY(model.moveTo(4));
    QCOMPARE(data.styleName(), QStringLiteral("Humor"));
    QCOMPARE(model.currentRow(), 4);
    // With eleven rows, 11 is one past the last. The move is refused and the cursor stays on its
    // record.
    QVERIFY(!model.moveTo(11));
    QCOMPARE(data.styleName(), QStringLiteral("Humor"));
    // Moving settles a pending edit of the table first.
    data.styles.edit();
    data.styles.field(QStringLiteral("Name")).setValue(QStringLiteral("Humorismo"));
    QVERIFY(model.moveTo(0));
    QCOMPARE(data.styleName(), QStringLiteral("Conto"));
    // The unposted name was written by the move, and it still sorts into row 4.
    QCOMPARE(model.index(4, 0).data().toString(), QStringLiteral("Humorismo"));
    data.styles.close();
    // Without an open table there is no current row, told by -1 and not by 0, which is a real row.
    QCOMPARE(model.currentRow(), -1);
}

// Every move of the cursor, from any row, and the row the model then
// gives for it, checked against the record in that row.
void RecordListModelTest::knowsTheCurrentRowAfterEveryMove_data()
{
    // Moves are parted by semicolons. Each is a verb, with an argument after a colon and a repeat
    // count after a star where needed.
    QTest::addColumn<QString>("moves");
    QTest::newRow("steps forward past windows") << "next*300";
    QTest::newRow("steps back from the end") << "last;prior*300";
    QTest::newRow("jump to the end and back") << "first;last;first";
    // The search lands on row 777, five steps lead to 782, and 200 steps back end at 582.
    QTest::newRow("nearest far down, then steps") << "nearest:Estilo 777;next*5;prior*200";
    // "Z" sorts after every name, yet the check still demands a row, so the cursor must rest on a
    // record and not past the end.
    QTest::newRow("nearest past every key") << "nearest:Z";
    QTest::newRow("nearest back near the top") << "nearest:Estilo 9;nearest:Estilo 004";
    QTest::newRow("bookmark far away") << "nearest:Estilo 500;goto:3;goto:998";
}

void RecordListModelTest::knowsTheCurrentRowAfterEveryMove()
{
    QFETCH(QString, moves);
    dataset::Table& styles = m_many->styles;
    // The table is shared, so the cursor may stand anywhere after the previous data row.
    styles.first();
    RecordListModel model;
    model.setDataSource(&m_many->source);
    model.setFieldNames({QStringLiteral("Name"), QStringLiteral("Code")});
    const auto check = [&](const QString& move) {
        // The row is asked for before its text, so the model must work it out from the cursor
        // alone. A negative row ends the check before it is used as an index.
        const int row = model.currentRow();
        QVERIFY2(row >= 0, qPrintable(move));
        QCOMPARE(model.index(row, 0).data().toString(), styles.field(QStringLiteral("Name")).asString());
    };
    for (const catalogue::Move& move : catalogue::movesOf(moves)) {
        for (int i = 0; i < move.times; ++i) {
            // moveCursor works on the table and returns false for a verb it does not carry out.
            // "goto" is such a verb, as it goes by row number through the model; others are
            // mistakes in the test data.
            if (!catalogue::moveCursor(styles, move)) {
                if (move.verb != QLatin1String("goto"))
                    QFAIL("unknown move");
                QVERIFY(model.moveTo(move.argument.toInt()));
            }
            // Checking after each single step, not just at the end of a run, catches a row that is
            // wrong for a moment and comes right later.
            check(move.text);
        }
    }
}

// Windows read from every kind of anchor, in any order of requests, hold the
// rows a plain read by offset gives.
void RecordListModelTest::readsEveryWindowRight()
{
    RecordListModel model;
    model.setDataSource(&m_many->source);
    model.setFieldNames({QStringLiteral("Name")});
    // The cursor moves after the model is attached, so the model has to find row 400 for a record
    // it was not led to step by step.
    m_many->styles.findNearest(QStringLiteral("Estilo 400"));
    QCOMPARE(model.currentRow(), 400);
    // The rows lie close to the cursor on both sides, far from it, at both ends, and next to rows
    // already read, in no steady direction.
    const QList<int> rows{399, 401, 520, 600, 300, 200, 980, 999, 990, 0, 1, 650, 100, 101, 550, 420, 3, 870};
    for (const int row : rows) {
        // Reads one row by its offset straight from the table, without the model.
        const std::vector<dataset::Row> expected = m_many->styles.visibleRows(row, 1);
        // Comparing record ids as well as texts proves that the bookmark belongs to the very
        // record shown.
        QCOMPARE(model.index(row, 0).data(RecordListModel::BookmarkRole).value<std::int64_t>(), expected.front().rowid());
        QCOMPARE(model.index(row, 0).data().toString(), QStringLiteral("Estilo %1").arg(row, 3, 10, QLatin1Char('0')));
    }
}

void RecordListModelTest::findsAsAFullReadWould_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QStringList>("texts");
    // The texts differ in case and accent, since only case may be ignored: "é" finds "Épico" and
    // "ébano" but not "Esopo". "Terror e mais" is longer than the name it begins with, so "Terror"
    // must not count as a match.
    const QStringList texts{QStringLiteral("é"),  QStringLiteral("E"),    QStringLiteral("ensaio"),
                            QStringLiteral("fa"), QStringLiteral("Fá"),   QStringLiteral("s"),
                            QStringLiteral("x"),  QStringLiteral("Ter"),  QStringLiteral("Terror e mais"),
                            QStringLiteral(" "),  QStringLiteral("c")};
    // By name the index finds them; by code the list is read in its order.
    QTest::newRow("in name order") << "iName" << texts;
    QTest::newRow("in code order") << "iCode" << texts;
}

void RecordListModelTest::findsAsAFullReadWould()
{
    QFETCH(QString, index);
    QFETCH(QStringList, texts);
    testsupport::TableFiles files;
    QStringList names = catalogue::styleNames();
    // These bring accented and plain letters, large and small, next to each other, and one empty
    // name that no text here may match. With the eleven styles they make 18 records.
    names << QStringLiteral("Épico") << QStringLiteral("ébano") << QStringLiteral("Esopo") << QStringLiteral("Faca")
          << QStringLiteral("fábula curta") << QStringLiteral("SÁTIRA") << QString();
    QList<QVariantList> rows;
    for (const QString& name : std::as_const(names))
        rows.append({name});
    files.create(QStringLiteral("Style.db"), catalogue::styleSchema(), rows);
    dataset::Table styles{QStringLiteral("Style")};
    styles.setDirectory(files.directory());
    styles.setFileName(QStringLiteral("Style.db"));
    styles.setIndexName(index);
    styles.open();
    dataset::DataSource source;
    source.setTable(&styles);
    RecordListModel model;
    model.setDataSource(&source);
    model.setFieldNames({QStringLiteral("Name")});
    // The full list, in the order of the chosen index, is the yardstick for each search below.
    const QStringList shown = column(model);
    QCOMPARE(shown.size(), names.size());
    for (const QString& text : std::as_const(texts)) {
        for (int from = 0; from < shown.size(); ++from) {
            int expected = -1;
            for (int i = 0; i < shown.size() && expected < 0; ++i) {
                // The remainder carries the search past the end to the top: with 18 rows, from 16
                // and i 3 give 19 % 18, row 1.
                const int row = (from + i) % int(shown.size());
                if (shown[row].startsWith(text, Qt::CaseInsensitive))
                    expected = row;
            }
            // The default arguments ask for one hit, by beginning, with wrapping, just as the loop
            // above searches.
            const QModelIndexList found = model.match(model.index(from, 0), Qt::DisplayRole, text);
            QCOMPARE(found.isEmpty() ? -1 : found.front().row(), expected);
            // Without the wrap flag the search ends at the last row, so the count covers the rows
            // from the start row down.
            const QModelIndexList all = model.match(model.index(from, 0), Qt::DisplayRole, text, -1,
                                                    Qt::MatchStartsWith);
            QCOMPARE(all.size(), std::count_if(shown.begin() + from, shown.end(), [&](const QString& name) {
                         return name.startsWith(text, Qt::CaseInsensitive);
                     }));
        }
    }
}

void RecordListModelTest::showsThePendingEditOfTheCurrentRecord()
{
    catalogue::Fixture data;
    RecordListModel model;
    model.setDataSource(&data.styleSource);
    model.setFieldNames({QStringLiteral("Name")});
    data.goToStyle(QStringLiteral("Drama"));
    QCOMPARE(model.currentRow(), 1);
    // The spy starts after the cursor has moved, so it records what the edit causes and not the
    // move.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    data.styles.edit();
    // Setting the value is enough: the model must signal and show it before any post.
    data.styles.field(QStringLiteral("Name")).setValue(QStringLiteral("Dramaturgia"));
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().at(0).toModelIndex().row(), 1);
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Dramaturgia"));
    // The edited text belongs to the current row alone; its neighbour keeps the stored name.
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("Ensaio"));
    // Cleared so that the next check sees the signal of the cancel, which brings the stored name
    // back.
    changes.clear();
    data.styles.cancel();
    QVERIFY(!changes.isEmpty());
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Drama"));
}

void RecordListModelTest::titlesCanBeSet()
{
    catalogue::Fixture data;
    RecordListModel model;
    model.setDataSource(&data.styleSource);
    model.setFieldNames({QStringLiteral("Name"), QStringLiteral("Code")});
    QSignalSpy changes(&model, &QAbstractItemModel::headerDataChanged);
    QVERIFY(model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Código")));
    // Two fields give columns 0 and 1, so column 2 is refused, and without a signal, as the count
    // of 1 confirms.
    QVERIFY(!model.setHeaderData(2, Qt::Horizontal, QStringLiteral("nothing there")));
    QCOMPARE(changes.size(), 1);
    // A column without a title of its own goes by its field name.
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Código"));
    // New field names discard the titles that were set, so "Code" shows its plain name again.
    model.setFieldNames({QStringLiteral("Code")});
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Code"));
}

TOMARIL_TEST_MAIN(RecordListModelTest)
#include "tst_recordlistmodel.moc"
