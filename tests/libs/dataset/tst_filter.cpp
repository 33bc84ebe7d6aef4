#include "Books.h"

#include <TestApplication.h>

#include <dataset/DataSource.h>
#include <dataset/Errors.h>
#include <dataset/Filter.h>
#include <dataset/Table.h>

#include <QTest>

using dataset::DatabaseError;
using dataset::FilterExpression;
using dataset::Table;

class FilterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsing_data();
    void parsing();
    void badExpressions_data();
    void badExpressions();
    void blankComparesAsItReads_data();
    void blankComparesAsItReads();
    void switchingOnMovesToFirstVisible();
    void switchingOffKeepsTheRecord();
    void insertedRecordVisibleUntilPosted();
    void postedRecordDropsOut();
    void survivesCloseAndReopen();
    void filterOnAnotherKindIsRefused();
    void destroyingTheFilterLeavesAPendingEdit();
};

void FilterTest::parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("op");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("=false") << "Retirada=false" << "Retirada" << int(FilterExpression::Op::Equal) << QVariant(false);
    QTest::newRow("<>True") << "Retirada<>True" << "Retirada" << int(FilterExpression::Op::NotEqual) << QVariant(true);
    QTest::newRow("blanks around") << "  Contador >= 2 " << "Contador" << int(FilterExpression::Op::GreaterOrEqual)
                                   << QVariant(2.0);
    QTest::newRow("quoted text") << "Título='O ''Alienista'''" << "Título" << int(FilterExpression::Op::Equal)
                                 << QVariant(QStringLiteral("O 'Alienista'"));
    QTest::newRow("bracketed field") << "[E-mail]<>''" << "E-mail" << int(FilterExpression::Op::NotEqual)
                                     << QVariant(QString());
}

void FilterTest::parsing()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(int, op);
    QFETCH(QVariant, value);
    const FilterExpression expression = FilterExpression::parse(text);
    QCOMPARE(expression.field, field);
    QCOMPARE(int(expression.op), op);
    QCOMPARE(expression.value, value);
}

void FilterTest::badExpressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("no operator") << "Retirada";
    QTest::newRow("no value") << "Retirada=";
    QTest::newRow("bare word") << "Retirada=talvez";
    QTest::newRow("two conditions") << "Retirada=false and Contador>1";
}

void FilterTest::badExpressions()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, FilterExpression::parse(text));
}

void FilterTest::blankComparesAsItReads_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("titles");
    // Iracema's flag and counter are blank.
    QTest::newRow("not on loan") << "Retirada<>True"
                                 << QStringList{"árvore da vida", "Capitães da Areia", "Iracema"};
    QTest::newRow("=false takes blanks") << "Retirada=false"
                                         << QStringList{"árvore da vida", "Capitães da Areia", "Iracema"};
    QTest::newRow("on loan") << "Retirada=true" << QStringList{"Dom Casmurro", "Memórias Póstumas"};
    QTest::newRow("blank counter reads 0") << "Contador<2"
                                           << QStringList{"árvore da vida", "Iracema"};
    QTest::newRow("text") << "Localizacao>'B'" << QStringList{"árvore da vida", "Capitães da Areia", "Memórias Póstumas"};
}

void FilterTest::blankComparesAsItReads()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, titles);
    books::Fixture fixture;
    Table& table = fixture.open();
    table.setFilter(FilterExpression::parse(filter));
    QCOMPARE(fixture.walk(), titles);
    QCOMPARE(table.recordCount(), titles.size());
}

void FilterTest::switchingOnMovesToFirstVisible()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    dataset::DataSource& source = fixture.source;
    dataset::Filter filter(source, QStringLiteral("Retirada=true"));
    table.last();
    table.edit();
    table.field(QStringLiteral("Localizacao")).setValue(QStringLiteral("Z-1"));
    filter.setActive(true);
    QVERIFY(filter.active());
    QCOMPARE(table.state(), Table::State::Browse);
    QCOMPARE(fixture.title(), QStringLiteral("Dom Casmurro"));
    table.findNearest(QStringLiteral("Memórias"));
    QCOMPARE(table.field(QStringLiteral("Localizacao")).asString(), QStringLiteral("Z-1"));
}

void FilterTest::switchingOffKeepsTheRecord()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    dataset::DataSource& source = fixture.source;
    dataset::Filter onLoan(source, QStringLiteral("Retirada=true"));
    onLoan.setActive(true);
    table.next();
    QCOMPARE(fixture.title(), QStringLiteral("Memórias Póstumas"));
    onLoan.setActive(false);
    QCOMPARE(fixture.title(), QStringLiteral("Memórias Póstumas"));
    QCOMPARE(table.recordCount(), 5);

    dataset::Filter none(source, QStringLiteral("Contador>100"));
    none.setActive(true);
    QVERIFY(table.isEmpty());
    none.setActive(false);
    QCOMPARE(fixture.title(), QStringLiteral("árvore da vida"));
}

void FilterTest::insertedRecordVisibleUntilPosted()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.setFilter(FilterExpression::parse(QStringLiteral("Retirada=false")));
    table.setFilter(FilterExpression::parse(QStringLiteral("Contador>100")));
    QVERIFY(table.isEmpty());
    table.insert();
    QVERIFY(!table.isEmpty());
    table.field(QStringLiteral("Título")).setValue(QStringLiteral("Novo"));
    QCOMPARE(fixture.title(), QStringLiteral("Novo"));
    table.post();
    QVERIFY(table.isEmpty());
    QCOMPARE(fixture.title(), QString());
}

void FilterTest::postedRecordDropsOut()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.setFilter(FilterExpression::parse(QStringLiteral("Retirada<>True")));
    table.findNearest(QStringLiteral("Capitães"));
    table.edit();
    table.field(QStringLiteral("Retirada")).setValue(true);
    QCOMPARE(fixture.title(), QStringLiteral("Capitães da Areia"));
    table.post();
    QCOMPARE(fixture.title(), QStringLiteral("Iracema"));
    QCOMPARE(table.recordCount(), 2);
    table.edit();
    table.field(QStringLiteral("Retirada")).setValue(true);
    table.post();
    QCOMPARE(fixture.title(), QStringLiteral("árvore da vida"));
}

void FilterTest::survivesCloseAndReopen()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    dataset::DataSource& source = fixture.source;
    dataset::Filter filter(source, QStringLiteral("Retirada=true"));
    filter.setActive(true);
    table.last();
    table.close();
    table.open();
    QVERIFY(table.filtered());
    QCOMPARE(table.recordCount(), 2);
    QCOMPARE(fixture.title(), QStringLiteral("Dom Casmurro"));
}

void FilterTest::filterOnAnotherKindIsRefused()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.setFilter(FilterExpression::parse(QStringLiteral("Retirada='sim'"))));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.setFilter(FilterExpression::parse(QStringLiteral("Nada=true"))));
    QVERIFY(!table.filtered());
    QCOMPARE(table.recordCount(), 5);
}

void FilterTest::destroyingTheFilterLeavesAPendingEdit()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    dataset::DataSource& source = fixture.source;
    {
        dataset::Filter filter(source, QStringLiteral("Retirada=true"));
        filter.setActive(true);
        table.edit();
        table.field(QStringLiteral("Localizacao")).setValue(QStringLiteral("Y"));
    }
    QVERIFY(!table.filtered());
    QCOMPARE(table.state(), Table::State::Edit);
    QCOMPARE(table.recordCount(), 5);
}

TOMARIL_TEST_MAIN(FilterTest)
#include "tst_filter.moc"
