// Detail views that follow a master, and reading records without moving.
#include "Books.h"

#include <TestApplication.h>

#include <dataset/DataSource.h>
#include <dataset/Table.h>

#include <QTest>

using dataset::FieldKind;
using dataset::Table;

namespace {

// The index on Nome fixes the order in which the tests walk the loans: Ana, Bia, Caio, Duda, Eva.
dataset::TableSchema loans()
{
    return {QStringLiteral("Retirada"),
            {{QStringLiteral("Clivro"), FieldKind::Text, 5}, {QStringLiteral("Nome"), FieldKind::Text, 40}},
            {{QStringLiteral("inome"), {{QStringLiteral("Nome")}}}}};
}

// A loans table as master and a read-only view of the books as its detail, joined by the book code
// in Clivro. Members are destroyed in reverse order, so the view goes before the data source it
// follows, and the files go last.
struct Loans {
    books::Fixture books;
    Table loan{QStringLiteral("Retirada")};
    dataset::DataSource dsLoan;
    Table view{QStringLiteral("LivroP")};

    Loans()
    {
        // The codes cover the cases a link can meet: 3 and 1 exist, Bia's is null, 42 matches no
        // book and x1 is not a number.
        books.files.create(QStringLiteral("Retirada.DB"), loans(),
                           {{QStringLiteral("3"), QStringLiteral("Ana")},
                            {QString(), QStringLiteral("Bia")},
                            {QStringLiteral("42"), QStringLiteral("Caio")},
                            {QStringLiteral("x1"), QStringLiteral("Duda")},
                            {QStringLiteral("1"), QStringLiteral("Eva")}});
        loan.setDirectory(books.files.directory());
        loan.setFileName(QStringLiteral("Retirada.DB"));
        loan.setIndexName(QStringLiteral("inome"));
        dsLoan.setTable(&loan);
        view.setDirectory(books.files.directory());
        view.setFileName(QStringLiteral("Livro.DB"));
        view.setReadOnly(true);
        view.setIndexName(QStringLiteral("icodigo"));
        // Clivro supplies the value looked up in the view's current index, so icodigo has to be an
        // index that starts with the matching book field.
        view.setMasterSource(&dsLoan, {QStringLiteral("Clivro")});
        // The master opens first, so the view opens straight onto the book of Ana's loan.
        loan.open();
        view.open();
    }

    // An empty view has no record to read a title from, and the marker tells that apart from a
    // book whose title is blank.
    QString shown() const { return view.isEmpty() ? QStringLiteral("(none)") : view.field(QStringLiteral("Título")).asString(); }
};

} // namespace

class ViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void detailFollowsMaster();
    void detailFollowsKeyTypedIntoNewMaster();
    void detailEmptyWhileMasterClosed();
    void detailByIndexFieldNames();
    void visibleRowsAndPosition();
    void readsFromAKnownRecord_data();
    void readsFromAKnownRecord();
    void nearestRowWithoutMoving();
    void bookmarks();
    void locateByAnyField();
};

void ViewsTest::detailFollowsMaster()
{
    // Ana's code 3 finds Iracema and Eva's code 1 finds Dom Casmurro; the three loans between them
    // leave the view empty rather than on the previous book.
    Loans loans;
    QStringList seen;
    while (!loans.loan.eof()) {
        seen << loans.shown();
        loans.loan.next();
    }
    QCOMPARE(seen, (QStringList{"Iracema", "(none)", "(none)", "(none)", "Dom Casmurro"}));
    // Running into the end leaves the master on Eva, and the count covers the matching book alone,
    // not the whole books table.
    QCOMPARE(loans.view.recordCount(), 1);
}

void ViewsTest::detailFollowsKeyTypedIntoNewMaster()
{
    Loans loans;
    // The new record has no code yet, so the view empties at once.
    loans.loan.insert();
    QCOMPARE(loans.shown(), QStringLiteral("(none)"));
    // Setting the field is enough to move the view; the master is not posted. Cancelling then
    // returns it to Ana's loan and book 3.
    loans.loan.field(QStringLiteral("Clivro")).setValue(QStringLiteral("5"));
    QCOMPARE(loans.shown(), QStringLiteral("Memórias Póstumas"));
    loans.loan.cancel();
    QCOMPARE(loans.shown(), QStringLiteral("Iracema"));
}

void ViewsTest::detailEmptyWhileMasterClosed()
{
    Loans loans;
    // Closing the master empties the view but leaves it open, so reopening the master fills it
    // again without a call on the view.
    loans.loan.close();
    QVERIFY(loans.view.active());
    QVERIFY(loans.view.isEmpty());
    loans.loan.open();
    QCOMPARE(loans.shown(), QStringLiteral("Iracema"));
}

void ViewsTest::detailByIndexFieldNames()
{
    Loans loans;
    Table byFields(QStringLiteral("LivroP2"));
    byFields.setDirectory(loans.books.files.directory());
    byFields.setFileName(QStringLiteral("Livro.DB"));
    byFields.setReadOnly(true);
    // The order is asked for by field here, not by index name, and the master link has to work the
    // same way.
    byFields.setIndexFieldNames({QStringLiteral("codigo")});
    byFields.setMasterSource(&loans.dsLoan, {QStringLiteral("Clivro")});
    byFields.open();
    QCOMPARE(byFields.field(QStringLiteral("Título")).asString(), QStringLiteral("Iracema"));
}

void ViewsTest::visibleRowsAndPosition()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.findNearest(QStringLiteral("Dom"));
    // Offsets count from 0 in the current order, so these are rows 1 to 3: Capitães da Areia, Dom
    // Casmurro and Iracema. The cursor stays on Dom Casmurro, at position 2.
    const std::vector<dataset::Row> rows = table.visibleRows(1, 3);
    QCOMPARE(rows.size(), size_t(3));
    const dataset::Field& title = table.field(QStringLiteral("Título"));
    QCOMPARE(title.valueIn(rows[0]).toString(), QStringLiteral("Capitães da Areia"));
    QCOMPARE(title.valueIn(rows[2]).toString(), QStringLiteral("Iracema"));
    QCOMPARE(fixture.title(), QStringLiteral("Dom Casmurro"));
    QCOMPARE(table.currentPosition(), 2);
    // Positions are counted in the order and filter in force: 2 by title becomes 1 here, then 0
    // once the filter leaves two rows. Asking for ten rows then simply returns those two.
    table.setIndexName(QStringLiteral("icontador"));
    QCOMPARE(table.currentPosition(), 1);
    table.setFilter(dataset::FilterExpression::parse(QStringLiteral("Retirada=true")));
    QCOMPARE(table.visibleRows(0, 10).size(), size_t(2));
    QCOMPARE(table.currentPosition(), 0);
}

void ViewsTest::readsFromAKnownRecord_data()
{
    // An empty filter text means that none is set.
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("filter");
    QTest::newRow("by title") << "Ititulo" << "";
    QTest::newRow("by counter, highest first") << "icontador" << "";
    QTest::newRow("by location, blanks first") << "iLocalizacao" << "";
    QTest::newRow("filtered") << "Ititulo" << "Retirada<>True";
}

// Every read from a record or an end agrees with the plain read by offset.
void ViewsTest::readsFromAKnownRecord()
{
    QFETCH(QString, index);
    QFETCH(QString, filter);
    books::Fixture fixture(books::rows(), index);
    Table& table = fixture.open();
    if (!filter.isEmpty())
        table.setFilter(dataset::FilterExpression::parse(filter));
    // The limit of 100 must exceed the number of rows, because this list is the reference for the
    // reads below; the comparison with recordCount shows that nothing was cut off.
    const std::vector<dataset::Row> all = table.visibleRows(0, 100);
    const int count = int(all.size());
    // With at least three rows, a read of two from either end cannot cover the whole table by
    // accident.
    QVERIFY(count > 2);
    QCOMPARE(table.recordCount(), count);
    const auto rowids = [](const std::vector<dataset::Row>& rows) {
        QList<std::int64_t> ids;
        for (const dataset::Row& row : rows)
            ids << row.rowid();
        return ids;
    };
    // Builds the expected rowids for offsets from up to but not including to, reversed for
    // backward reads, which return the nearest row first.
    const auto span = [&](int from, int to, bool backward) {
        QList<std::int64_t> ids;
        for (int i = from; i < to; ++i)
            ids << all[size_t(i)].rowid();
        if (backward)
            std::reverse(ids.begin(), ids.end());
        return ids;
    };
    // A null record means starting at an end. With five rows, forward gives offsets 0 and 1,
    // backward gives 4 and then 3.
    QCOMPARE(rowids(table.visibleRowsFrom(nullptr, true, 2)), span(0, 2, false));
    QCOMPARE(rowids(table.visibleRowsFrom(nullptr, false, 2)), span(count - 2, count, true));
    QCOMPARE(rowids(table.visibleRowsFrom(nullptr, true, 0)), QList<std::int64_t>{});
    for (int i = 0; i < count; ++i) {
        // The starting record itself is left out, so the last one yields an empty list.
        QCOMPARE(rowids(table.visibleRowsFrom(&all[size_t(i)], true, 100)), span(i + 1, count, false));
        // Fewer rows than asked for remain near the top: from offset 1 the result is offset 0
        // alone.
        QCOMPARE(rowids(table.visibleRowsFrom(&all[size_t(i)], false, 2)), span(std::max(0, i - 2), i, true));
        QCOMPARE(table.visibleRowsBefore(all[size_t(i)]), i);
        // Skips i rows from the end, then reads backward. With five rows and i = 1 that is offsets
        // 3 and 2.
        QCOMPARE(rowids(table.visibleRowsFromEnd(i, 2)), span(std::max(0, count - i - 2), count - i, true));
    }
}

void ViewsTest::nearestRowWithoutMoving()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.last();
    const auto standing = table.bookmark();
    // Lower case, an accent, an empty text and a single letter must each find a row. The row is
    // compared with where findNearest lands, and last() restores the starting place for the next
    // text.
    for (const QString& text : {QStringLiteral("dom"), QStringLiteral("Capitães"), QString(), QStringLiteral("I")}) {
        const std::optional<dataset::Row> found = table.nearestRow(text);
        QVERIFY(found);
        QCOMPARE(table.bookmark(), standing);
        table.findNearest(text);
        QCOMPARE(table.bookmark(), std::optional<std::int64_t>(found->rowid()));
        table.last();
    }
    // A text sorting after all titles has no nearest row, which gives an empty optional.
    QVERIFY(!table.nearestRow(QStringLiteral("Zzz")));
    // The field name matches whatever its case, but the answer also depends on the order and on
    // the table being open: Contador is refused even under icontador, and a closed table refuses
    // the title it accepted before.
    QVERIFY(table.orderGroupsBeginnings(QStringLiteral("título")));
    QVERIFY(!table.orderGroupsBeginnings(QStringLiteral("Localizacao")));
    table.setIndexName(QStringLiteral("icontador"));
    QVERIFY(!table.orderGroupsBeginnings(QStringLiteral("Contador")));
    table.close();
    QVERIFY(!table.orderGroupsBeginnings(QStringLiteral("Título")));
}

void ViewsTest::bookmarks()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.last();
    const auto mark = table.bookmark();
    QVERIFY(mark);
    table.first();
    QVERIFY(table.gotoBookmark(*mark));
    QCOMPARE(fixture.title(), QStringLiteral("Memórias Póstumas"));
    table.setFilter(dataset::FilterExpression::parse(QStringLiteral("Retirada<>True")));
    // The marked record is filtered out, so the jump reports failure instead of throwing or
    // showing a hidden record.
    QVERIFY(!table.gotoBookmark(*mark));
    QCOMPARE(fixture.title(), QStringLiteral("árvore da vida"));
}

void ViewsTest::locateByAnyField()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    // The field need not be the one the table is ordered by. The match is case-sensitive, and a
    // failed search leaves the cursor where it was.
    QVERIFY(table.locate(QStringLiteral("Localizacao"), QStringLiteral("C-01")));
    QCOMPARE(fixture.title(), QStringLiteral("Capitães da Areia"));
    QVERIFY(!table.locate(QStringLiteral("Localizacao"), QStringLiteral("c-01")));
    QCOMPARE(fixture.title(), QStringLiteral("Capitães da Areia"));
    QVERIFY(table.locate(QStringLiteral("Codigo"), QStringLiteral("3")));
    QCOMPARE(fixture.title(), QStringLiteral("Iracema"));
}

TOMARIL_TEST_MAIN(ViewsTest)
#include "tst_views.moc"
