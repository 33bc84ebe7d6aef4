/*
 * Checks how a field converts between stored values, values set by the program, typed text and
 * shown text, and what it does with input that does not fit. Except for the name lookup, which
 * uses the book table, and the mask formatting, which needs no table, the tests start from a Ficha
 * whose table is open with a new record pending. Slots ending in _data supply rows, and the slot
 * of the same name runs once for each. Refused input is expected as a DatabaseError with its exact
 * message and must leave the field's earlier value alone. Tests of storage post, close and open
 * again, so that values come from the file.
 */
#include "Books.h"

#include <TestApplication.h>

#include <dataset/EditMask.h>
#include <dataset/Errors.h>
#include <dataset/Table.h>

#include <QFile>
#include <QTest>

#include <sqlite3.h>

using dataset::DatabaseError;
using dataset::FieldKind;
using dataset::Table;

namespace {

// A one-record table with a field of every kind, masks as the program uses them.
dataset::TableSchema everyKind()
{
    // CEP holds nine characters because its hyphen is stored too: five digits, the hyphen and
    // three digits. Nome is short, ten characters, which textsAreCutByCharacters() relies on.
    return {QStringLiteral("Ficha"),
            {{QStringLiteral("Nome"), FieldKind::Text, 10},
             {QStringLiteral("CEP"), FieldKind::Text, 9},
             {QStringLiteral("Nascimento"), FieldKind::Date},
             {QStringLiteral("Codigo"), FieldKind::AutoInc},
             {QStringLiteral("Contador"), FieldKind::Integer},
             {QStringLiteral("Retirada"), FieldKind::Boolean},
             {QStringLiteral("Valor"), FieldKind::Currency}},
            {}};
}

struct Ficha {
    testsupport::TableFiles files;
    // Declared after the files, so it is destroyed before them.
    Table table{QStringLiteral("Ficha")};

    Ficha()
    {
        files.create(QStringLiteral("Ficha.db"), everyKind());
        table.setDirectory(files.directory());
        table.setFileName(QStringLiteral("Ficha.db"));
        // The fields are added by hand before the open, so that masks can be set on them. The loop
        // reads a member of a temporary schema, which keeps the whole schema alive for the loop; a
        // function returning a reference to it would not do so in older C++.
        for (const dataset::FieldDef& def : everyKind().fields)
            table.addField(def);
        // The mask has three parts: the pattern, whether literals are stored with the value (1) or
        // not (0), and the character that marks an empty place while typing.
        table.field(QStringLiteral("CEP")).setEditMask(QStringLiteral("99999-999;1;_"));
        table.field(QStringLiteral("Nascimento")).setEditMask(QStringLiteral("99/99/99;1;_"));
        table.open();
        // Leaves a new record pending, so a test can set fields at once; nothing is in the file
        // until it posts.
        table.insert();
    }

    // The name is read as Latin-1, so it must be plain ASCII; an accented name in a UTF-8 source
    // would not be found.
    dataset::Field& field(const char* name) { return table.field(QLatin1String(name)); }
};

// Stores a value the way another tool would, past the engine.
void storeRaw(const QString& path, const QByteArray& assignment)
{
    // Uses a connection of its own, so the caller closes the table first and opens it again to see
    // the change. A failed check here returns from this function only, not from the calling test.
    sqlite3* db = nullptr;
    QVERIFY(sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK);
    // There is no WHERE clause: every record is changed, which suits a table with a single one.
    QCOMPARE(sqlite3_exec(db, "UPDATE Ficha SET " + assignment, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

class FieldTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blankValues();
    void textsAreCutByCharacters_data();
    void textsAreCutByCharacters();
    void lookupIgnoresCaseButNotAccents();
    void displayTexts_data();
    void displayTexts();
    void editTexts_data();
    void editTexts();
    void invalidEditTexts_data();
    void invalidEditTexts();
    void typedAmounts_data();
    void typedAmounts();
    void twoDigitYears_data();
    void twoDigitYears();
    void valuesSurviveStorage();
    void maskFormatting_data();
    void maskFormatting();
    void storedValuesThatDoNotFitReadAsBlank_data();
    void storedValuesThatDoNotFitReadAsBlank();
};

void FieldTest::blankValues()
{
    Ficha ficha;
    // A blank field gives the zero of each type instead of an error, so isNull() is what tells a
    // blank from a stored 0 or false.
    for (const char* name : {"Nome", "Nascimento", "Contador", "Retirada", "Valor"}) {
        const dataset::Field& field = ficha.field(name);
        QVERIFY(field.isNull());
        QCOMPARE(field.asString(), QString());
        QCOMPARE(field.asInteger(), 0);
        QCOMPARE(field.asBoolean(), false);
        QCOMPARE(field.asCurrency(), 0.0);
    }
    // Writing a null text to a field that is blank already is no change, so the record does not
    // become modified.
    ficha.field("Nome").setValue(QString());
    QVERIFY(ficha.field("Nome").isNull());
    QVERIFY(!ficha.table.modified());
}

void FieldTest::textsAreCutByCharacters_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("kept");
    QTest::newRow("short text stays") << "Ana" << "Ana";
    QTest::newRow("exactly the size") << "0123456789" << "0123456789";
    QTest::newRow("longer, cut") << "0123456789abc" << "0123456789";
    // The first ten letters take 19 bytes in UTF-8, so a limit counted in bytes would cut this
    // text too early.
    QTest::newRow("accents count as one") << "ÇÃOÉÍÓÚÂÊÔXYZ" << "ÇÃOÉÍÓÚÂÊÔ";
    // The book sign is one character but two UTF-16 units. Nine digits and the sign make ten
    // characters in eleven units; cutting at ten units would leave half a pair.
    QTest::newRow("no half of a pair") << QStringLiteral("123456789\U0001F4DA!") << QStringLiteral("123456789\U0001F4DA");
}

void FieldTest::textsAreCutByCharacters()
{
    QFETCH(QString, written);
    QFETCH(QString, kept);
    Ficha ficha;
    ficha.field("Nome").setValue(written);
    // Posted before it is read, so the cut must hold for the record as stored.
    ficha.table.post();
    QCOMPARE(ficha.field("Nome").asString(), kept);
}

void FieldTest::lookupIgnoresCaseButNotAccents()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    // Addresses are compared: both spellings must give the same field object, with the accented
    // letter matched regardless of case as well.
    QCOMPARE(&table.field(QStringLiteral("título")), &table.field(QStringLiteral("TÍTULO")));
    // Without the accent the name is another name. findField() answers with null, while field()
    // throws for the same name.
    QCOMPARE(table.findField(QStringLiteral("Titulo")), nullptr);
    try {
        table.field(QStringLiteral("Titulo"));
        QFAIL("no error");
    } catch (const DatabaseError& error) {
        QCOMPARE(error.message(), QStringLiteral("Livro: Field 'Titulo' not found"));
    }
}

void FieldTest::displayTexts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text") << "Nome" << QVariant(QStringLiteral("Ana")) << "Ana";
    QTest::newRow("masked text") << "CEP" << QVariant(QStringLiteral("01310-100")) << "01310-100";
    // A blank value still shows the mask's frame: five blanks, the hyphen and three blanks, nine
    // characters in all.
    QTest::newRow("blank masked text") << "CEP" << QVariant() << "     -   ";
    // Digits fill the mask from the left, so the four of "0131" leave one blank before the hyphen
    // and three after it.
    QTest::newRow("short masked text") << "CEP" << QVariant(QStringLiteral("0131")) << "0131 -   ";
    // Shown text ignores the date mask and gives four digits of the year; only the edit text
    // follows the mask, as editTexts() checks.
    QTest::newRow("date: system format") << "Nascimento" << QVariant(QDate(1975, 3, 5)) << "05/03/1975";
    QTest::newRow("blank date") << "Nascimento" << QVariant() << "";
    QTest::newRow("integer") << "Contador" << QVariant(-1234) << "-1234";
    QTest::newRow("blank integer") << "Contador" << QVariant() << "";
    QTest::newRow("true") << "Retirada" << QVariant(true) << "True";
    QTest::newRow("false") << "Retirada" << QVariant(false) << "False";
    QTest::newRow("blank Boolean") << "Retirada" << QVariant() << "";
    // The symbol and the amount are joined by a no-break space, so a plain space here would not
    // compare equal.
    QTest::newRow("currency") << "Valor" << QVariant(1234.5) << QStringLiteral("R$\u00a01.234,50");
    QTest::newRow("blank currency") << "Valor" << QVariant() << "";
}

void FieldTest::displayTexts()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    Ficha ficha;
    ficha.table.field(field).setValue(value);
    QCOMPARE(ficha.table.field(field).displayText(), shown);
}

void FieldTest::editTexts_data()
{
    // Integer division drops the last two digits: 2026 gives 2000, so "24" is expected as 2024 and
    // "75" as 1975. These rows go by the real date, while twoDigitYears() sets its own clock.
    const int century = QDate::currentDate().year() / 100 * 100;
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two-digit year, recent") << "Nascimento" << "05/03/24" << QVariant(QDate(century + 24, 3, 5))
                                            << "05/03/24";
    QTest::newRow("two-digit year, last century") << "Nascimento" << "05/03/75" << QVariant(QDate(century - 25, 3, 5))
                                                  << "05/03/75";
    // All four digits are taken as typed, but the edit text goes through the mask again and shows
    // two.
    QTest::newRow("four-digit year") << "Nascimento" << "31/12/1999" << QVariant(QDate(1999, 12, 31)) << "31/12/99";
    // A mask in which nothing was filled in means a blank value and not an invalid date.
    QTest::newRow("empty date mask") << "Nascimento" << "__/__/__" << QVariant() << "";
    QTest::newRow("empty CEP mask") << "CEP" << "_____-___" << QVariant() << "";
    QTest::newRow("CEP with literals") << "CEP" << "04567-000" << QVariant(QStringLiteral("04567-000")) << "04567-000";
    QTest::newRow("integer") << "Contador" << " 42 " << QVariant(42) << "42";
    QTest::newRow("currency with comma") << "Valor" << "12,5" << QVariant(12.5) << "12,50";
    // Symbol and group separator are accepted on typing but left out of the edit text, unlike the
    // shown text, which has both.
    QTest::newRow("currency with symbol") << "Valor" << "R$ 1.234,56" << QVariant(1234.56) << "1234,56";
    QTest::newRow("Boolean") << "Retirada" << "true" << QVariant(true) << "True";
}

void FieldTest::editTexts()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    Ficha ficha;
    ficha.table.field(field).setEditText(typed);
    QCOMPARE(ficha.table.field(field).value(), stored);
    QCOMPARE(ficha.table.field(field).editText(), shown);
}

void FieldTest::invalidEditTexts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("impossible date") << "Nascimento" << "31/02/99" << "'31/02/99' is not a valid date";
    QTest::newRow("letters in a number") << "Contador" << "doze" << "'doze' is not a valid integer value";
    // The number is well formed but above 2147483647, the largest 32-bit integer; it is refused,
    // not cut down.
    QTest::newRow("too large a number") << "Contador" << "9999999999" << "'9999999999' is not a valid integer value";
    QTest::newRow("letters in an amount") << "Valor" << "muito" << "'muito' is not a valid floating point value";
}

void FieldTest::invalidEditTexts()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Ficha ficha;
    try {
        ficha.table.field(field).setEditText(typed);
        QFAIL("no error");
    } catch (const DatabaseError& error) {
        QCOMPARE(error.message(), message);
    }
    // The new record's field was blank before, and the refused text must leave it so.
    QVERIFY(ficha.table.field(field).isNull());
}

void FieldTest::typedAmounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // null: refused with the field's error
    const QVariant refused;
    QTest::newRow("decimal comma") << "2,50" << QVariant(2.5);
    QTest::newRow("whole number") << "2" << QVariant(2.0);
    QTest::newRow("thousands and cents") << "1.234,56" << QVariant(1234.56);
    QTest::newRow("two groups") << "1.234.567,8" << QVariant(1234567.8);
    // The dot is a group separator and not a decimal point, so this is twelve thousand three
    // hundred and forty-five.
    QTest::newRow("thousands, no cents") << "12.345" << QVariant(12345.0);
    QTest::newRow("no group separator") << "1234,56" << QVariant(1234.56);
    QTest::newRow("symbol and space") << "R$ 2,50" << QVariant(2.5);
    QTest::newRow("symbol and no-break space") << QStringLiteral("R$\u00a01.234,50") << QVariant(1234.5);
    QTest::newRow("symbol, no space") << "R$2,50" << QVariant(2.5);
    QTest::newRow("negative") << "-R$ 2,50" << QVariant(-2.5);
    QTest::newRow("blanks around") << "  2,50 " << QVariant(2.5);
    // Two digits after the dot make no group of three. The text is refused and read neither as 2.5
    // nor as 250.
    QTest::newRow("dot as decimal point") << "2.50" << refused;
    QTest::newRow("group of two digits") << "1.23,4" << refused;
    QTest::newRow("group of four digits") << "1.2345" << refused;
    // Once a separator is used, the first group may have at most three digits; with no separator
    // at all, "1234,56" is accepted.
    QTest::newRow("leading group of four") << "1234.567" << refused;
    QTest::newRow("two decimal commas") << "1,2,3" << refused;
    QTest::newRow("separator after the comma") << "1,234.5" << refused;
    QTest::newRow("group separator alone") << "." << refused;
    QTest::newRow("symbol alone") << "R$" << refused;
    QTest::newRow("letters") << "2,5a" << refused;
}

void FieldTest::typedAmounts()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    Ficha ficha;
    dataset::Field& valor = ficha.field("Valor");
    // A value is set beforehand so that a refusal can be seen to leave it alone; on a blank field,
    // clearing by mistake would go unnoticed.
    valor.setValue(7.0);
    try {
        valor.setEditText(typed);
        // Reached only if the text was accepted, so a row that expects a refusal fails here and
        // reports what was read. The handler below makes the opposite check for rows that expect a
        // value.
        QVERIFY2(stored.isValid(), qPrintable(QStringLiteral("read as %1").arg(valor.asCurrency())));
        QCOMPARE(valor.value(), stored);
    } catch (const DatabaseError& error) {
        QVERIFY2(!stored.isValid(), qPrintable(error.message()));
        QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid floating point value").arg(typed));
        QCOMPARE(valor.value(), QVariant(7.0));
    }
}

void FieldTest::twoDigitYears_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("birthDate");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored"); // invalid: refused as no date
    // Two digits mean a year up to twenty ahead of today: from 2026 the last one is 2046. A birth
    // date may not lie after today and moves back a century if it would.
    const QDate day(2026, 6, 15);
    const QDate refused;
    QTest::newRow("leap day of 2000") << day << false << "29/02/00" << QDate(2000, 2, 29);
    QTest::newRow("leap day of 2000, birth date") << day << true << "29/02/00" << QDate(2000, 2, 29);
    QTest::newRow("29 February of 2001") << day << false << "29/02/01" << refused;
    QTest::newRow("31 April") << day << false << "31/04/24" << refused;
    // By the window alone 45 would be 2045. That is after today, so the birth date becomes 1945.
    QTest::newRow("1945 as a birth date") << day << true << "01/01/45" << QDate(1945, 1, 1);
    QTest::newRow("45 elsewhere is ahead") << day << false << "01/01/45" << QDate(2045, 1, 1);
    // The window goes by whole years: this day is more than twenty years after 15 June 2026, but
    // 2046 still counts.
    QTest::newRow("twenty years ahead") << day << false << "31/12/46" << QDate(2046, 12, 31);
    QTest::newRow("past the window") << day << false << "01/01/47" << QDate(1947, 1, 1);
    QTest::newRow("birth date today") << day << true << "15/06/26" << QDate(2026, 6, 15);
    // The limit is the day, not the year. 15 June 2026 is today and stays; 16 June would be
    // tomorrow and becomes 1926.
    QTest::newRow("birth date tomorrow") << day << true << "16/06/26" << QDate(1926, 6, 16);
    QTest::newRow("birth date, four digits kept") << day << true << "01/01/2045" << QDate(2045, 1, 1);
    QTest::newRow("window moves with the day") << QDate(2081, 1, 1) << false << "01/01/01" << QDate(2101, 1, 1);
    // From 2081 the window reaches 2101, so 00 means 2100. That year is divisible by 100 but not
    // by 400 and has no 29 February; the text is refused instead of falling back to 2000.
    QTest::newRow("00 late in a century is 2100, no leap year") << QDate(2081, 1, 1) << false << "29/02/00" << refused;
    // An invalid date is also the mark for a refusal, so the test recognises this row by its typed
    // text.
    QTest::newRow("blank") << day << true << "__/__/__" << QDate();
    QTest::newRow("one digit of the year") << day << false << "01/01/4" << refused;
}

void FieldTest::twoDigitYears()
{
    QFETCH(QDate, today);
    QFETCH(bool, birthDate);
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    Ficha ficha;
    dataset::Field& nascimento = ficha.field("Nascimento");
    nascimento.setNeverAfterToday(birthDate);
    // Fixes today for this field, so the rows give the same result on whatever day the tests run.
    nascimento.setClock([today] { return today; });
    const bool blank = typed == QLatin1String("__/__/__");
    // The date set first must still be there after a refusal. The blank row starts from an empty
    // field instead.
    if (!blank)
        nascimento.setValue(QDate(1990, 5, 5));
    try {
        nascimento.setEditText(typed);
        QVERIFY2(stored.isValid() || blank, qPrintable(nascimento.asDate().toString(Qt::ISODate)));
        QCOMPARE(nascimento.asDate(), stored);
        QCOMPARE(nascimento.isNull(), blank);
    } catch (const DatabaseError& error) {
        QVERIFY2(!stored.isValid() && !blank, qPrintable(error.message()));
        QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid date").arg(typed));
        QCOMPARE(nascimento.asDate(), QDate(1990, 5, 5));
    }
}

void FieldTest::valuesSurviveStorage()
{
    Ficha ficha;
    ficha.field("Nome").setValue(QStringLiteral("Açaí"));
    ficha.field("Nascimento").setValue(QDate(2001, 9, 11));
    ficha.field("Contador").setValue(-7);
    ficha.field("Retirada").setValue(false);
    ficha.field("Valor").setValue(0.1 + 0.2);
    ficha.table.post();
    // Closing and opening again makes the checks below read the file and not the values still held
    // by the record.
    ficha.table.close();
    ficha.table.open();
    QCOMPARE(ficha.field("Nome").asString(), QStringLiteral("Açaí"));
    QCOMPARE(ficha.field("Nascimento").asDate(), QDate(2001, 9, 11));
    QCOMPARE(ficha.field("Contador").asInteger(), -7);
    // A stored false must come back as false and not as blank; asBoolean() alone could not tell
    // them apart.
    QVERIFY(!ficha.field("Retirada").isNull());
    QCOMPARE(ficha.field("Retirada").asBoolean(), false);
    QCOMPARE(ficha.field("Valor").asCurrency(), 0.1 + 0.2);
    // The test never set the code: storing the record numbered it, and the first one gets 1.
    QCOMPARE(ficha.field("Codigo").asInteger(), 1);
}

void FieldTest::maskFormatting_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // In the mask itself a single backslash stands before the hyphen and makes it a literal; the
    // doubled one is C++ spelling.
    QTest::newRow("escaped hyphen, blank blanks") << "99999\\-999;1; " << "" << "     -   ";
    QTest::newRow("complete value unchanged") << "99999\\-999;1; " << "12345-678" << "12345-678";
    // The underscore marks empty places for typing only; format() shows spaces for them.
    QTest::newRow("underscore blank still shows blanks") << "99999-999;1;_" << "" << "     -   ";
    // With 0 in the second part the value holds digits alone, and format() puts the hyphen back
    // after the fifth.
    QTest::newRow("literals not stored") << "99999-999;0;_" << "12345678" << "12345-678";
    QTest::newRow("date mask") << "99/99/99;1;_" << "05/03/24" << "05/03/24";
}

void FieldTest::maskFormatting()
{
    QFETCH(QString, mask);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(dataset::EditMask(mask).format(stored), shown);
}

// Shown blank, and an error naming table, record and field only when the
// program uses the value itself.
void FieldTest::storedValuesThatDoNotFitReadAsBlank_data()
{
    // The text after SET in storeRaw(). SQLite column types are affinities and do not forbid other
    // values, so text can end up in an integer column.
    QTest::addColumn<QByteArray>("assignment");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("error");

    QTest::newRow("text in a counter") << QByteArray("Contador = 'abc'") << "Contador"
                                       << "Ficha: field 'Contador' of the record with code 1 holds 'abc', which is not "
                                          "a valid integer value";
    QTest::newRow("number beyond 32 bits") << QByteArray("Contador = 5000000000") << "Contador"
                                           << "Ficha: field 'Contador' of the record with code 1 holds '5000000000', "
                                              "which is not a valid integer value";
    // Neither cut to 2 nor rounded to 3: a fraction does not fit an integer field and counts as a
    // wrong value.
    QTest::newRow("fraction in a counter") << QByteArray("Contador = 2.7") << "Contador"
                                           << "Ficha: field 'Contador' of the record with code 1 holds '2.7', which is "
                                              "not a valid integer value";
    QTest::newRow("date in another format") << QByteArray("Nascimento = '06/05/2024'") << "Nascimento"
                                            << "Ficha: field 'Nascimento' of the record with code 1 holds "
                                               "'06/05/2024', which is not a valid date value";
    QTest::newRow("number as a date") << QByteArray("Nascimento = 20240506") << "Nascimento"
                                      << "Ficha: field 'Nascimento' of the record with code 1 holds '20240506', which "
                                         "is not a valid date value";
    QTest::newRow("text in a flag") << QByteArray("Retirada = 'sim'") << "Retirada"
                                    << "Ficha: field 'Retirada' of the record with code 1 holds 'sim', which is not a "
                                       "valid boolean value";
    QTest::newRow("text in an amount") << QByteArray("Valor = 'caro'") << "Valor"
                                       << "Ficha: field 'Valor' of the record with code 1 holds 'caro', which is not a "
                                          "valid currency value";
}

void FieldTest::storedValuesThatDoNotFitReadAsBlank()
{
    QFETCH(QByteArray, assignment);
    QFETCH(QString, field);
    QFETCH(QString, error);

    Ficha ficha;
    ficha.field("Nome").setValue(QStringLiteral("Ana"));
    ficha.table.post();
    ficha.table.close();
    storeRaw(ficha.files.path(QStringLiteral("Ficha.db")), assignment);

    ficha.table.open();
    dataset::Field& target = ficha.table.field(field);
    // isNull(), displayText() and editText() do not throw, so a form can show the record, and the
    // other fields read as usual. The value functions tried below do throw.
    QVERIFY(target.isNull());
    QCOMPARE(target.displayText(), QString());
    QCOMPARE(target.editText(), QString());
    QCOMPARE(ficha.field("Nome").asString(), QStringLiteral("Ana"));
    // Runs one read and returns the error's text, or an empty text if nothing was thrown, so both
    // outcomes can be compared in one line.
    const auto message = [&](auto read) {
        try {
            read();
        } catch (const DatabaseError& failure) {
            return failure.message();
        }
        return QString();
    };
    QCOMPARE(message([&] { target.asString(); }), error);
    QCOMPARE(message([&] { target.value(); }), error);
    // Every row asks this, whatever the field's kind: the complaint is about the stored value and
    // not about the type asked for.
    QCOMPARE(message([&] { target.asInteger(); }), error);

    // While another field is edited, the value is still the stored one...
    ficha.table.edit();
    QCOMPARE(message([&] { target.asString(); }), error);
    // ...and once written, it is the new one.
    target.clear();
    // The new value must suit the field's kind: a date, a flag, or 3 for the counter and the
    // amount.
    target.setValue(field == QStringLiteral("Nascimento") ? QVariant(QDate(2024, 5, 6))
                        : field == QStringLiteral("Retirada") ? QVariant(true)
                                                              : QVariant(3));
    QCOMPARE(message([&] { target.asString(); }), QString());
    ficha.table.post();
    // Once posted, the good value has replaced the bad one, so the field is no longer blank and
    // reading it raises no error.
    QVERIFY(!target.isNull());
    QCOMPARE(message([&] { target.asString(); }), QString());
}

TOMARIL_TEST_MAIN(FieldTest)
#include "tst_field.moc"
