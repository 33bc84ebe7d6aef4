#include "Books.h"

#include <EventLog.h>
#include <TestApplication.h>

#include <dataset/DataSource.h>
#include <dataset/Errors.h>
#include <dataset/Table.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

#include <functional>

using dataset::DatabaseError;
using dataset::FieldKind;
using dataset::Table;

namespace {

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QString openError(Table& table)
{
    try {
        table.open();
    } catch (const DatabaseError& error) {
        return error.message();
    }
    return {};
}

} // namespace

class TableTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openFailures_data();
    void openFailures();
    void openingNeverCreatesOrAltersAFile();
    void walksInIndexOrder();
    void bofAndEofAtTheEnds();
    void emptyTable();
    void longWalkCrossesReadAheadBatches();
    void indexNamesIgnoreCase();
    void indexSwitchKeepsRecordAndSettles();
    void sameIndexTextDoesNothing();
    void descendingCounterIndex();
    void nearestSearch_data();
    void nearestSearch();
    void nearestOnEmptyTable();
    void exactSearch();
    void everyMoveSettles_data();
    void everyMoveSettles();
    void postAndCancel();
    void insertNumbersNeverReused();
    void deleteMovesToNeighbour();
    void deleteWhileInsertingCancels();
    void editOnEmptyInserts();
    void readOnlyRefusesChanges();
    void closeDropsPendingEdit();
    void reopenStandsOnFirst();
    void abortRefusesPostAndDelete();
    void handlersRunInOrder();
    void eventsReachEveryDataSource();
    void autoEditDecidesWhoStartsEditing();
    void recordCountFollowsChanges();
    void aControlThatCannotWriteStopsThePost();
    void reachingAnEndIsTold();
};

void TableTest::openFailures_data()
{
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing file") << "missing" << "file not found";
    QTest::newRow("not a database") << "text" << "not a table file";
    QTest::newRow("no such table") << "otherTable" << "holds no table named 'Livro'";
    QTest::newRow("column missing") << "columnMissing" << "field 'Editora' has no column in the file";
    QTest::newRow("column of another kind") << "otherKind" << "field 'Contador' is VARCHAR(40) in the file, not LONG";
    QTest::newRow("text of another size") << "otherSize" << "field 'Título' is VARCHAR(40) in the file, not VARCHAR(30)";
    QTest::newRow("design index missing") << "noIndex" << "index 'iAutor' does not exist";
}

void TableTest::openFailures()
{
    QFETCH(QString, caseName);
    QFETCH(QString, expected);
    books::Fixture fixture;
    Table& table = *fixture.table;
    const auto persistent = [&](std::initializer_list<dataset::FieldDef> defs) {
        for (const auto& def : defs)
            table.addField(def);
    };

    if (caseName == QLatin1String("missing")) {
        table.setFileName(QStringLiteral("Autor.db"));
    } else if (caseName == QLatin1String("text")) {
        QFile file(fixture.files.path(QStringLiteral("Autor.db")));
        file.open(QIODevice::WriteOnly);
        file.write("This is not a table file at all, just some text.\n");
        file.close();
        table.setFileName(QStringLiteral("Autor.db"));
    } else if (caseName == QLatin1String("otherTable")) {
        fixture.files.create(QStringLiteral("Outro.db"), {QStringLiteral("Outro"), {{QStringLiteral("A"), FieldKind::Integer}}, {}});
        QFile::rename(fixture.files.path(QStringLiteral("Outro.db")), fixture.files.path(QStringLiteral("Livro.db")));
        table.setFileName(QStringLiteral("Livro.db"));
        table.setIndexName({});
    } else if (caseName == QLatin1String("columnMissing")) {
        persistent({{QStringLiteral("Título"), FieldKind::Text, 40}, {QStringLiteral("Editora"), FieldKind::Text, 40}});
    } else if (caseName == QLatin1String("otherKind")) {
        fixture.files.create(QStringLiteral("Cliente.DB"),
                             {QStringLiteral("Cliente"), {{QStringLiteral("Contador"), FieldKind::Text, 40}}, {}});
        table.setFileName(QStringLiteral("Cliente.DB"));
        table.setIndexName({});
        persistent({{QStringLiteral("Contador"), FieldKind::Integer}});
    } else if (caseName == QLatin1String("otherSize")) {
        persistent({{QStringLiteral("Título"), FieldKind::Text, 30}});
    } else if (caseName == QLatin1String("noIndex")) {
        table.setIndexName(QStringLiteral("iAutor"));
    }

    const QString message = openError(table);
    QVERIFY2(message.contains(expected), qPrintable(message));
    QVERIFY2(message.contains(table.filePath()), qPrintable(message));
    QVERIFY(message.startsWith(QStringLiteral("Cannot open table Livro")));
    QVERIFY(!table.active());
    if (caseName == QLatin1String("missing"))
        QVERIFY(!QFile::exists(table.filePath()));
}

void TableTest::openingNeverCreatesOrAltersAFile()
{
    books::Fixture fixture;
    const QString path = fixture.files.path(QStringLiteral("Livro.DB"));
    const QByteArray before = fileHash(path);
    Table& table = fixture.open();
    table.setIndexName(QStringLiteral("icontador"));
    table.last();
    table.setFilter(dataset::FilterExpression::parse(QStringLiteral("Retirada<>True")));
    table.recordCount();
    table.edit();
    table.cancel();
    table.close();
    QCOMPARE(fileHash(path), before);
    QCOMPARE(QDir(fixture.files.directory()).entryList(QDir::Files), QStringList{QStringLiteral("Livro.DB")});
}

void TableTest::walksInIndexOrder()
{
    books::Fixture fixture;
    fixture.open();
    QCOMPARE(fixture.walk(), books::titlesInOrder());

    QStringList backwards;
    fixture.table->last();
    while (!fixture.table->bof()) {
        backwards << fixture.title();
        fixture.table->prior();
    }
    QStringList expected = books::titlesInOrder();
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(backwards, expected);
}

void TableTest::bofAndEofAtTheEnds()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    QVERIFY(table.bof());
    QVERIFY(!table.eof());
    table.prior();
    QVERIFY(table.bof());
    QCOMPARE(fixture.title(), books::titlesInOrder().first());
    table.next();
    QVERIFY(!table.bof());
    table.last();
    QVERIFY(table.eof());
    table.next();
    QVERIFY(table.eof());
    QCOMPARE(fixture.title(), books::titlesInOrder().last());
    table.prior();
    QVERIFY(!table.eof());
    QCOMPARE(fixture.title(), books::titlesInOrder().at(3));
}

void TableTest::emptyTable()
{
    books::Fixture fixture(QList<QVariantList>{});
    Table& table = fixture.open();
    QVERIFY(table.bof() && table.eof());
    QVERIFY(table.isEmpty());
    QCOMPARE(table.recordCount(), 0);
    table.next();
    table.last();
    QVERIFY(table.isEmpty());
    QCOMPARE(fixture.title(), QString());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.remove());
}

void TableTest::longWalkCrossesReadAheadBatches()
{
    QList<QVariantList> many;
    for (int i = 999; i >= 0; --i)
        many.append({QStringLiteral("Livro %1").arg(i, 4, 10, QLatin1Char('0')), {}, {}, {}, i % 7});
    books::Fixture fixture(many);
    fixture.open();
    const QStringList titles = fixture.walk();
    QCOMPARE(titles.size(), 1000);
    QVERIFY(std::is_sorted(titles.begin(), titles.end()));

    // Equal counters keep rowid order, highest count first.
    Table& table = *fixture.table;
    table.setIndexName(QStringLiteral("icontador"));
    table.first();
    int previousCount = 7;
    int seen = 0;
    while (!table.eof()) {
        const int count = table.field(QStringLiteral("Contador")).asInteger();
        QVERIFY(count <= previousCount);
        previousCount = count;
        ++seen;
        table.next();
    }
    QCOMPARE(seen, 1000);
    // Steps back and forth inside a batch come back to the same records.
    table.first();
    table.next();
    table.next();
    const QString third = fixture.title();
    table.next();
    table.prior();
    QCOMPARE(fixture.title(), third);
}

void TableTest::indexNamesIgnoreCase()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    for (const char* name : {"Ititulo", "iTitulo", "ititulo", "ITITULO"}) {
        table.setIndexName(QLatin1String("icodigo"));
        table.setIndexName(QLatin1String(name));
        QCOMPARE(table.indexName(), QLatin1String(name));
        table.first();
        QCOMPARE(fixture.walk(), books::titlesInOrder());
    }
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.setIndexName(QStringLiteral("iNada")));
    QCOMPARE(table.indexName(), QStringLiteral("ITITULO"));
}

void TableTest::indexSwitchKeepsRecordAndSettles()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.findNearest(QStringLiteral("Iracema"));
    table.edit();
    table.field(QStringLiteral("Localizacao")).setValue(QStringLiteral("Z-99"));
    table.setIndexName(QStringLiteral("iLocalizacao"));
    QCOMPARE(table.state(), Table::State::Browse);
    QCOMPARE(fixture.title(), QStringLiteral("Iracema"));
    QCOMPARE(table.field(QStringLiteral("Localizacao")).asString(), QStringLiteral("Z-99"));
    table.next();
    QVERIFY(table.eof());
    table.first();
    QCOMPARE(table.field(QStringLiteral("Localizacao")).asString(), QStringLiteral("A-01"));
}

void TableTest::sameIndexTextDoesNothing()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.edit();
    table.field(QStringLiteral("Localizacao")).setValue(QStringLiteral("X"));
    table.setIndexName(QStringLiteral("Ititulo"));
    QCOMPARE(table.state(), Table::State::Edit);
    table.setIndexName(QStringLiteral("iTitulo"));
    QCOMPARE(table.state(), Table::State::Browse);
    QCOMPARE(table.field(QStringLiteral("Localizacao")).asString(), QStringLiteral("X"));
}

void TableTest::descendingCounterIndex()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.setIndexName(QStringLiteral("icontador"));
    table.first();
    QStringList counts;
    while (!table.eof()) {
        counts << table.field(QStringLiteral("Contador")).asString();
        table.next();
    }
    QCOMPARE(counts, (QStringList{"5", "3", "2", "1", ""}));
}

void TableTest::nearestSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");
    QTest::newRow("empty text: first") << "" << "árvore da vida";
    QTest::newRow("beginning of a key") << "Dom" << "Dom Casmurro";
    QTest::newRow("whole key in small letters") << "dom casmurro" << "Dom Casmurro";
    QTest::newRow("capitals find small letters") << "ÁRVORE" << "árvore da vida";
    QTest::newRow("accents set aside") << "capitaes" << "Capitães da Areia";
    QTest::newRow("no key begins so: the next") << "E" << "Iracema";
    QTest::newRow("past every key: the last") << "zzz" << "Memórias Póstumas";
    QTest::newRow("cut to the field's width")
        << QStringLiteral("Iracema").leftJustified(40, QLatin1Char(' ')) + QStringLiteral("zzz") << "Memórias Póstumas";
}

void TableTest::nearestSearch()
{
    QFETCH(QString, text);
    QFETCH(QString, found);
    books::Fixture fixture;
    Table& table = fixture.open();
    table.last();
    table.findNearest(text);
    QCOMPARE(fixture.title(), found);
}

void TableTest::nearestOnEmptyTable()
{
    books::Fixture fixture(QList<QVariantList>{});
    Table& table = fixture.open();
    table.findNearest(QStringLiteral("a"));
    QVERIFY(table.isEmpty());
    table.findNearest(QString());
    QVERIFY(table.isEmpty());
}

void TableTest::exactSearch()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.setIndexName(QStringLiteral("icodigo"));
    QVERIFY(table.findKey({3}));
    QCOMPARE(fixture.title(), QStringLiteral("Iracema"));
    QVERIFY(!table.findKey({42}));
    QCOMPARE(fixture.title(), QStringLiteral("Iracema"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.findKey({QStringLiteral("três")}));
}

namespace {

struct Move {
    const char* name;
    std::function<void(Table&)> run;
};

const std::vector<Move>& moves()
{
    static const std::vector<Move> all = {
        {"first", [](Table& t) { t.first(); }},
        {"last", [](Table& t) { t.last(); }},
        {"next", [](Table& t) { t.next(); }},
        {"prior", [](Table& t) { t.prior(); }},
        {"findKey", [](Table& t) { t.findKey({QStringLiteral("Iracema")}); }},
        {"findNearest", [](Table& t) { t.findNearest(QStringLiteral("I")); }},
        {"setIndexName", [](Table& t) { t.setIndexName(QStringLiteral("icodigo")); }},
        {"filter on", [](Table& t) { t.setFilter(dataset::FilterExpression::parse(QStringLiteral("Contador>=0"))); }},
        {"insert", [](Table& t) { t.insert(); }},
    };
    return all;
}

} // namespace

void TableTest::everyMoveSettles_data()
{
    QTest::addColumn<int>("move");
    QTest::addColumn<bool>("modified");
    for (int i = 0; i < int(moves().size()); ++i) {
        QTest::addRow("%s, modified", moves()[size_t(i)].name) << i << true;
        QTest::addRow("%s, unchanged", moves()[size_t(i)].name) << i << false;
    }
}

void TableTest::everyMoveSettles()
{
    QFETCH(int, move);
    QFETCH(bool, modified);
    books::Fixture fixture;
    Table& table = fixture.open();
    QStringList events;
    table.setBeforePost([&](Table&) { events << QStringLiteral("beforePost"); });
    table.setAfterPost([&](Table&) { events << QStringLiteral("afterPost"); });
    table.findNearest(QStringLiteral("Iracema"));
    table.edit();
    if (modified)
        table.field(QStringLiteral("Localizacao")).setValue(QStringLiteral("Q-1"));

    moves()[size_t(move)].run(table);

    QCOMPARE(events.join(u';'), modified ? QStringLiteral("beforePost;afterPost") : QString());
    table.setFilter(std::nullopt);
    table.setIndexName(QStringLiteral("Ititulo"));
    table.cancel();
    table.findNearest(QStringLiteral("Iracema"));
    QCOMPARE(table.field(QStringLiteral("Localizacao")).asString(), modified ? QStringLiteral("Q-1") : QStringLiteral("A-02"));
}

void TableTest::postAndCancel()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    dataset::DataSource& source = fixture.source;
    testsupport::EventLog log(source);

    table.edit();
    QCOMPARE(log.take(), QStringLiteral("state"));
    table.field(QStringLiteral("Título")).setValue(QStringLiteral("Zumbi"));
    QCOMPARE(log.take(), QStringLiteral("field:Título"));
    QVERIFY(table.modified());
    table.post();
    QCOMPARE(log.take(), QStringLiteral("update;record;state;dataset"));
    QCOMPARE(fixture.title(), QStringLiteral("Zumbi"));
    QVERIFY(!table.modified());

    table.first();
    log.take();
    table.edit();
    table.field(QStringLiteral("Título")).setValue(QStringLiteral("Nada"));
    table.cancel();
    QCOMPARE(log.take(), QStringLiteral("state;field:Título;state;record"));
    QCOMPARE(fixture.title(), QStringLiteral("Capitães da Areia"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.post());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.field(QStringLiteral("Título")).setValue(QStringLiteral("x")));
}

void TableTest::insertNumbersNeverReused()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.setIndexName(QStringLiteral("icodigo"));
    table.insert();
    table.field(QStringLiteral("Título")).setValue(QStringLiteral("Sexto"));
    QVERIFY(table.field(QStringLiteral("Codigo")).isNull());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.field(QStringLiteral("Codigo")).setValue(9));
    table.post();
    QCOMPARE(table.field(QStringLiteral("Codigo")).asInteger(), 6);
    table.remove();
    table.insert();
    table.field(QStringLiteral("Título")).setValue(QStringLiteral("Sétimo"));
    table.post();
    QCOMPARE(table.field(QStringLiteral("Codigo")).asInteger(), 7);
}

void TableTest::deleteMovesToNeighbour()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.findNearest(QStringLiteral("Dom"));
    table.remove();
    QCOMPARE(fixture.title(), QStringLiteral("Iracema"));
    table.last();
    table.remove();
    QCOMPARE(fixture.title(), QStringLiteral("Iracema"));
    QCOMPARE(table.recordCount(), 3);
    table.first();
    QCOMPARE(fixture.walk(), (QStringList{QStringLiteral("árvore da vida"), QStringLiteral("Capitães da Areia"),
                                           QStringLiteral("Iracema")}));
    for (int i = 0; i < 3; ++i)
        table.remove();
    QVERIFY(table.isEmpty());
}

void TableTest::deleteWhileInsertingCancels()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    int asked = 0;
    table.setBeforeDelete([&](Table&) { ++asked; });
    table.findNearest(QStringLiteral("Dom"));
    table.insert();
    table.field(QStringLiteral("Título")).setValue(QStringLiteral("Rascunho"));
    table.remove();
    QCOMPARE(asked, 0);
    QCOMPARE(table.state(), Table::State::Browse);
    QCOMPARE(fixture.title(), QStringLiteral("Dom Casmurro"));
    QCOMPARE(table.recordCount(), 5);
}

void TableTest::editOnEmptyInserts()
{
    books::Fixture fixture(QList<QVariantList>{});
    Table& table = fixture.open();
    table.edit();
    QCOMPARE(table.state(), Table::State::Insert);
    table.field(QStringLiteral("Título")).setValue(QStringLiteral("Único"));
    table.post();
    QCOMPARE(table.recordCount(), 1);
    QCOMPARE(fixture.title(), QStringLiteral("Único"));
}

void TableTest::readOnlyRefusesChanges()
{
    books::Fixture fixture;
    fixture.table->setReadOnly(true);
    Table& table = fixture.open();
    QVERIFY(!table.canModify());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.edit());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.insert());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.remove());
    QCOMPARE(table.recordCount(), 5);
}

void TableTest::closeDropsPendingEdit()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    int posts = 0;
    table.setBeforePost([&](Table&) { ++posts; });
    table.edit();
    table.field(QStringLiteral("Título")).setValue(QStringLiteral("Perdido"));
    table.close();
    QCOMPARE(table.state(), Table::State::Inactive);
    QCOMPARE(posts, 0);
    table.open();
    QCOMPARE(fixture.title(), QStringLiteral("árvore da vida"));
    table.setIndexName(QStringLiteral("icodigo"));
    QVERIFY(table.findKey({2}));
    QCOMPARE(fixture.title(), QStringLiteral("árvore da vida"));
}

void TableTest::reopenStandsOnFirst()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.setIndexName(QStringLiteral("iLocalizacao"));
    table.last();
    table.close();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.first());
    table.open();
    QCOMPARE(table.indexName(), QStringLiteral("iLocalizacao"));
    QCOMPARE(table.field(QStringLiteral("Localizacao")).asString(), QStringLiteral("A-01"));
}

void TableTest::abortRefusesPostAndDelete()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    table.setBeforePost([](Table&) { throw dataset::Abort(); });
    table.setBeforeDelete([](Table&) { throw dataset::Abort(); });
    table.insert();
    table.field(QStringLiteral("Título")).setValue(QStringLiteral("Recusado"));
    QVERIFY_THROWS_EXCEPTION(dataset::Abort, table.post());
    QCOMPARE(table.state(), Table::State::Insert);
    QCOMPARE(fixture.title(), QStringLiteral("Recusado"));
    table.cancel();

    table.findNearest(QStringLiteral("Iracema"));
    QVERIFY_THROWS_EXCEPTION(dataset::Abort, table.remove());
    QCOMPARE(fixture.title(), QStringLiteral("Iracema"));
    QCOMPARE(table.recordCount(), 5);
}

void TableTest::handlersRunInOrder()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    QStringList seen;
    table.setBeforePost([&](Table& t) {
        seen << QStringLiteral("before:%1").arg(int(t.state()));
        t.field(QStringLiteral("Retirada")).setValue(true);
    });
    table.setAfterPost([&](Table& t) {
        seen << QStringLiteral("after:%1:%2").arg(int(t.state())).arg(t.field(QStringLiteral("Codigo")).asInteger());
    });
    table.insert();
    table.field(QStringLiteral("Título")).setValue(QStringLiteral("Novo"));
    table.post();
    QCOMPARE(seen, (QStringList{QStringLiteral("before:3"), QStringLiteral("after:1:6")}));
    QVERIFY(table.field(QStringLiteral("Retirada")).asBoolean());
}

void TableTest::eventsReachEveryDataSource()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    dataset::DataSource one;
    dataset::DataSource two;
    one.setTable(&table);
    two.setTable(&table);
    testsupport::EventLog first(one);
    testsupport::EventLog second(two);
    table.next();
    table.next();
    table.setIndexName(QStringLiteral("icodigo"));
    QCOMPARE(first.take(), QStringLiteral("record;record;dataset"));
    QCOMPARE(second.take(), QStringLiteral("record;record;dataset"));
    table.findKey({1}); // already on book 1: nothing changes, nothing is told
    QCOMPARE(first.take(), QString());
}

void TableTest::autoEditDecidesWhoStartsEditing()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    dataset::DataSource& source = fixture.source;
    source.setAutoEdit(false);
    QVERIFY(!source.ensureEditing());
    QCOMPARE(table.state(), Table::State::Browse);
    source.setAutoEdit(true);
    QVERIFY(source.ensureEditing());
    QCOMPARE(table.state(), Table::State::Edit);
}

void TableTest::recordCountFollowsChanges()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    QCOMPARE(table.recordCount(), 5);
    table.insert();
    QCOMPARE(table.recordCount(), 5);
    table.field(QStringLiteral("Título")).setValue(QStringLiteral("Mais um"));
    table.post();
    QCOMPARE(table.recordCount(), 6);
    table.remove();
    QCOMPARE(table.recordCount(), 5);
}

void TableTest::aControlThatCannotWriteStopsThePost()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    dataset::DataSource& source = fixture.source;
    bool refuse = true;
    connect(&source, &dataset::DataSource::updateRecord, this, [&] {
        if (refuse)
            table.rejectUpdate(std::make_exception_ptr(DatabaseError(QStringLiteral("'31/02' is not a valid date"))));
    });
    int posts = 0;
    table.setBeforePost([&](Table&) { ++posts; });
    table.edit();
    table.field(QStringLiteral("Localizacao")).setValue(QStringLiteral("R-1"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.post());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table.next());
    QCOMPARE(table.state(), Table::State::Edit);
    QCOMPARE(posts, 0);
    refuse = false;
    table.post();
    QCOMPARE(posts, 1);
}

void TableTest::reachingAnEndIsTold()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    dataset::DataSource& source = fixture.source;
    table.last();
    table.prior();
    testsupport::EventLog log(source);
    table.next();
    QCOMPARE(log.take(), QStringLiteral("record"));
    QVERIFY(!table.eof());
    table.next();
    QCOMPARE(log.take(), QStringLiteral("record"));
    QVERIFY(table.eof());
    table.next();
    QCOMPARE(log.take(), QString());
}

TOMARIL_TEST_MAIN(TableTest)
#include "tst_table.moc"
