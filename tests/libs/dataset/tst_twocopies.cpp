// Two copies of the program on one folder: each table on a connection of
// its own. Neither may silently overwrite or delete what the other stored.
#include "Books.h"
#include <RawFile.h>

#include <TestApplication.h>

#include <dataset/Errors.h>
#include <dataset/Table.h>

#include <QTest>

using dataset::DatabaseError;
using dataset::Table;

namespace {

// A second copy of the program: its own table on the same file.
std::unique_ptr<Table> secondCopy(const books::Fixture& fixture)
{
    // After open() the table stands on the first record in icodigo order, book 1; the tests rely
    // on this and edit or remove without calling first(). They declare the fixture earlier, so
    // this table is destroyed before it.
    auto table = std::make_unique<Table>(QStringLiteral("Livro"));
    table->setDirectory(fixture.files.directory());
    table->setFileName(QStringLiteral("Livro.DB"));
    table->setIndexName(QStringLiteral("icodigo"));
    table->open();
    return table;
}

// Changes the record being edited only in memory; nothing reaches the file until post(), which
// leaves room for the other copy to store in between.
void setField(Table& table, const QString& name, const QVariant& value)
{
    table.field(name).setValue(value);
}

// A null string means that the post was stored. After a refusal for a changed record the table is
// still editing, so a test can call this again on the same table.
QString postError(Table& table)
{
    try {
        table.post();
    } catch (const DatabaseError& error) {
        return error.message();
    }
    return {};
}

// The counterpart for deletes: null means that the record is gone, otherwise the text of the
// refusal.
QString removeError(Table& table)
{
    try {
        table.remove();
    } catch (const DatabaseError& error) {
        return error.message();
    }
    return {};
}

// Reads the file directly, not through a Table, so it shows what is stored and not what a copy
// remembers. Code 1 is entry 0; this holds while the codes run from 1 without gaps. Beyond the end
// it gives an empty string.
QString storedRow(const books::Fixture& fixture, int code)
{
    const QStringList rows = rawfile::storedRows(fixture.files.path(QStringLiteral("Livro.DB")), QStringLiteral("Livro"));
    return rows.value(code - 1);
}

} // namespace

// In the conflict tests a reads its record before b stores. If b stored first, a would simply read
// the new values and there would be no conflict.
class TwoCopiesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anEditWritesOnlyWhatItChanged_data();
    void anEditWritesOnlyWhatItChanged();
    void aChangeOfTheSameFieldIsRefusedAndKept_data();
    void aChangeOfTheSameFieldIsRefusedAndKept();
    void anEditOfARecordDeletedMeanwhileIsRefused();
    void aDeleteOfAChangedRecordIsRefused_data();
    void aDeleteOfAChangedRecordIsRefused();
    void anUnchangedValueThatDoesNotFitStaysAsStored();
};

// Copy A edits one field of book 1 while copy B changes others; both stay.
void TwoCopiesTest::anEditWritesOnlyWhatItChanged_data()
{
    QTest::addColumn<QString>("fieldOfA");
    QTest::addColumn<QVariant>("valueOfA");
    // The whole stored row, each value after the code with its storage type, so a change of type
    // would fail as well as a change of value. Each row joins one value from a with the flag and
    // the counter from b.
    QTest::addColumn<QString>("expected");

    QTest::newRow("location while lent")
        << "Localizacao" << QVariant(QStringLiteral("Z-01"))
        << "1|text:'Dom Casmurro'|text:'Z-01'|integer:1|integer:1|integer:4|null:NULL|null:NULL";
    QTest::newRow("title while lent")
        << "Título" << QVariant(QStringLiteral("Dom Casmurro (2ª ed.)"))
        << "1|text:'Dom Casmurro (2ª ed.)'|text:'A-01'|integer:1|integer:1|integer:4|null:NULL|null:NULL";
    // Shows the storage form of a date: text in year-month-day order, while a blank one is NULL as
    // in the rows above.
    QTest::newRow("date while lent")
        << "Aquisicao" << QVariant(QDate(2024, 5, 6))
        << "1|text:'Dom Casmurro'|text:'A-01'|integer:1|integer:1|integer:4|text:'2024-05-06'|null:NULL";
}

void TwoCopiesTest::anEditWritesOnlyWhatItChanged()
{
    QFETCH(QString, fieldOfA);
    QFETCH(QVariant, valueOfA);
    QFETCH(QString, expected);

    books::Fixture fixture;
    Table& a = fixture.open();
    a.setIndexName(QStringLiteral("icodigo"));
    a.first();
    // From here a holds the old flag and counter while b changes them in the file.
    a.edit();
    setField(a, fieldOfA, valueOfA);

    auto b = secondCopy(fixture);
    b->edit();
    setField(*b, QStringLiteral("Retirada"), true);
    // One more than the stored count that b has just read.
    setField(*b, QStringLiteral("Contador"), b->field(QStringLiteral("Contador")).asInteger() + 1);
    b->post();

    // Had a written back its whole record, its old flag and counter would undo what b stored. No
    // field was changed by both, so the post must succeed.
    QCOMPARE(postError(a), QString());
    QCOMPARE(storedRow(fixture, 1), expected);
}

// Both copies change the counter: the later post is refused, the record is
// read again with the typed value kept, and posting again writes it.
void TwoCopiesTest::aChangeOfTheSameFieldIsRefusedAndKept_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("valueOfB");
    QTest::addColumn<QVariant>("valueOfA");

    QTest::newRow("counter") << "Contador" << QVariant(9) << QVariant(7);
    QTest::newRow("text to another text") << "Localizacao" << QVariant(QStringLiteral("B-99")) << QVariant(QStringLiteral("A-77"));
    // A blank is stored as NULL, which in SQL is not equal even to itself; the comparison must
    // still see that text became blank.
    QTest::newRow("text to blank") << "Localizacao" << QVariant() << QVariant(QStringLiteral("A-77"));
    // 'A-01' becomes 'a-01': a comparison that ignores letter case would miss this and overwrite
    // it.
    QTest::newRow("only the letter case") << "Localizacao" << QVariant(QStringLiteral("a-01")) << QVariant(QStringLiteral("A-77"));
    // A blank flag and a false one are different values, so this too is a conflict.
    QTest::newRow("flag") << "Retirada" << QVariant() << QVariant(false);
}

void TwoCopiesTest::aChangeOfTheSameFieldIsRefusedAndKept()
{
    QFETCH(QString, field);
    QFETCH(QVariant, valueOfB);
    QFETCH(QVariant, valueOfA);

    books::Fixture fixture;
    Table& a = fixture.open();
    a.setIndexName(QStringLiteral("icodigo"));
    a.first();
    a.edit();
    setField(a, field, valueOfA);
    // Besides the disputed field, a changes the title, which b leaves alone, and b changes the
    // date, which a leaves alone. So the record read again must be a mix of both.
    setField(a, QStringLiteral("Título"), QStringLiteral("Dom Casmurro, de A"));

    auto b = secondCopy(fixture);
    b->edit();
    setField(*b, field, valueOfB);
    setField(*b, QStringLiteral("Aquisicao"), QDate(2020, 1, 2));
    b->post();
    // Taken after b's post, this is the state that the refused post must leave.
    const QString storedByB = storedRow(fixture, 1);

    QCOMPARE(postError(a),
             QStringLiteral("Cannot write to table Livro (%1): another user changed the record since it was read. It "
                            "has been read again; the changes made here are kept and can be posted again.")
                 .arg(fixture.files.path(QStringLiteral("Livro.DB"))));
    // The refusal covers the whole record: not even the title, which nobody else touched, may be
    // written.
    QCOMPARE(storedRow(fixture, 1), storedByB);
    // The edit goes on with its changes marked as unsaved, so the user can post again or give up.
    QCOMPARE(a.state(), Table::State::Edit);
    QVERIFY(a.modified());
    // The typed values survive the reading again, while the date, untouched by a, now shows what b
    // stored.
    QCOMPARE(a.field(field).value(), valueOfA);
    QCOMPARE(a.field(QStringLiteral("Título")).asString(), QStringLiteral("Dom Casmurro, de A"));
    QCOMPARE(a.field(QStringLiteral("Aquisicao")).asDate(), QDate(2020, 1, 2));

    // The comparison is now with the record as read again, which matches the file, so a's value
    // replaces b's knowingly.
    QCOMPARE(postError(a), QString());
    // b still holds the record as it posted it and must read it again to see a's values.
    b->reread();
    QCOMPARE(b->field(field).value(), valueOfA);
    QCOMPARE(b->field(QStringLiteral("Título")).asString(), QStringLiteral("Dom Casmurro, de A"));
    QCOMPARE(b->field(QStringLiteral("Aquisicao")).asDate(), QDate(2020, 1, 2));
}

void TwoCopiesTest::anEditOfARecordDeletedMeanwhileIsRefused()
{
    books::Fixture fixture;
    Table& a = fixture.open();
    a.setIndexName(QStringLiteral("icodigo"));
    a.first();
    a.edit();
    setField(a, QStringLiteral("Localizacao"), QStringLiteral("Z-01"));
    auto b = secondCopy(fixture);
    b->remove();
    // Read after the delete, so a refused post that put the record back would show as a
    // difference.
    const QStringList left = rawfile::storedRows(fixture.files.path(QStringLiteral("Livro.DB")), QStringLiteral("Livro"));

    QCOMPARE(postError(a), QStringLiteral("Cannot write to table Livro (%1): another user deleted the record.")
                               .arg(fixture.files.path(QStringLiteral("Livro.DB"))));
    QCOMPARE(rawfile::storedRows(fixture.files.path(QStringLiteral("Livro.DB")), QStringLiteral("Livro")), left);
    // Makes sure that b really deleted one record, and only one.
    QCOMPARE(left.size(), books::rows().size() - 1);
}

void TwoCopiesTest::aDeleteOfAChangedRecordIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("valueOfB");
    QTest::newRow("counter") << "Contador" << QVariant(4);
    // From NULL to a date: the comparison has to work for a field that was blank when it was read.
    QTest::newRow("blank date filled") << "Aquisicao" << QVariant(QDate(2021, 2, 3));
    QTest::newRow("letter case of the title") << "Título" << QVariant(QStringLiteral("DOM CASMURRO"));
}

void TwoCopiesTest::aDeleteOfAChangedRecordIsRefused()
{
    QFETCH(QString, field);
    QFETCH(QVariant, valueOfB);

    books::Fixture fixture;
    Table& a = fixture.open();
    a.setIndexName(QStringLiteral("icodigo"));
    // a only reads the record and edits nothing. A delete takes the whole record with it, so a
    // change by b in any of the tried fields must stop it.
    a.first();
    auto b = secondCopy(fixture);
    b->edit();
    setField(*b, field, valueOfB);
    b->post();
    const QStringList before = rawfile::storedRows(fixture.files.path(QStringLiteral("Livro.DB")), QStringLiteral("Livro"));

    QCOMPARE(removeError(a), QStringLiteral("Cannot delete from table Livro (%1): another user changed the record since "
                                            "it was read. It has been read again.")
                                 .arg(fixture.files.path(QStringLiteral("Livro.DB"))));
    QCOMPARE(rawfile::storedRows(fixture.files.path(QStringLiteral("Livro.DB")), QStringLiteral("Livro")), before);
    // The refusal has already brought b's value into a, so the user sees what would be deleted.
    QCOMPARE(a.field(field).value(), valueOfB);
    // The same call now succeeds, because a has seen the record as it is stored.
    QCOMPARE(removeError(a), QString());
    QCOMPARE(rawfile::storedRows(fixture.files.path(QStringLiteral("Livro.DB")), QStringLiteral("Livro")).size(),
             before.size() - 1);
}

// Values that another tool stored and that do not fit their fields read as
// blank; an edit of another field leaves them exactly as they are.
void TwoCopiesTest::anUnchangedValueThatDoesNotFitStaysAsStored()
{
    books::Fixture fixture;
    const QString path = fixture.files.path(QStringLiteral("Livro.DB"));
    {
        rawfile::Raw raw(path);
        // None of these texts can be turned into a number, so SQLite keeps them as text even in
        // numeric columns. The date is not in the year-month-day form used for stored dates.
        raw.exec("UPDATE Livro SET Contador = 'abc', Retirada = 'sim', Aquisicao = '06/05/2024', Valor = 'caro' "
                 "WHERE Codigo = 1");
    }
    // Taken with the odd values already in place, since these are what must survive.
    const QString before = storedRow(fixture, 1);
    Table& a = fixture.open();
    a.setIndexName(QStringLiteral("icodigo"));
    a.first();
    a.edit();
    setField(a, QStringLiteral("Localizacao"), QStringLiteral("Z-01"));
    // The fields read as blank while the file holds text; this must not be mistaken for a change
    // by another user.
    QCOMPARE(postError(a), QString());
    QString expected = before;
    // Only the location differs. Writing the blanks back would turn 'abc' and the others into NULL
    // and fail the comparison.
    expected.replace(QStringLiteral("text:'A-01'"), QStringLiteral("text:'Z-01'"));
    QCOMPARE(storedRow(fixture, 1), expected);
}

TOMARIL_TEST_MAIN(TwoCopiesTest)

#include "tst_twocopies.moc"
