/*
 * Checks the text a report prints for a stored value, one field kind per row, and the text of a
 * date with its time. A test function runs once for each row that its _data partner adds, with the
 * values fetched by column name. The field tests go through a real table: the value is stored in a
 * book, a data element is bound to the field, and printedText() reads it back.
 */
#include "ReportFixture.h"

#include <TestApplication.h>

#include <report/Page.h>
#include <report/PrintedText.h>

#include <QTest>

using report::Element;
using reporttest::Library;

// The _data slots are not tests themselves; QTest pairs them with the slot of the same name.
class PrintedTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fieldKinds_data();
    void fieldKinds();
    void unreadableValuesPrintNothing();
    void dateTime_data();
    void dateTime();
};

void PrintedTextTest::fieldKinds_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("printed");
    // The currency text has a no-break space between the symbol and the amount, which looks like a
    // plain space but would not compare equal to one.
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("text") << "Título" << QVariant(QStringLiteral("Iracema")) << "Iracema";
    QTest::newRow("cep complete") << "CEP" << QVariant(QStringLiteral("12345-678")) << "12345-678";
    // The postal code keeps its mask of five places, a dash and three places. "123" is filled up
    // with two spaces before the dash and three after it, and a blank value still prints the dash,
    // unlike the blank values of the other kinds here.
    QTest::newRow("cep short") << "CEP" << QVariant(QStringLiteral("123")) << "123  -   ";
    QTest::newRow("cep blank") << "CEP" << QVariant() << "     -   ";
    QTest::newRow("date") << "Aquisicao" << QVariant(QDate(2024, 3, 5)) << "05/03/2024";
    QTest::newRow("date blank") << "Aquisicao" << QVariant() << "";
    QTest::newRow("currency") << "Valor" << QVariant(1234.5) << QString(QStringLiteral("R$") + nbsp + QStringLiteral("1.234,50"));
    QTest::newRow("currency blank") << "Valor" << QVariant() << "";
    // Counters print without a thousands separator, unlike the currency above.
    QTest::newRow("counter") << "Contador" << QVariant(12345) << "12345";
    QTest::newRow("counter negative") << "Contador" << QVariant(-1234) << "-1234";
    QTest::newRow("counter zero") << "Contador" << QVariant(0) << "0";
    QTest::newRow("counter blank") << "Contador" << QVariant() << "";
    QTest::newRow("on loan") << "Retirada" << QVariant(true) << "True";
    QTest::newRow("not on loan") << "Retirada" << QVariant(false) << "False";
    QTest::newRow("flag blank") << "Retirada" << QVariant() << "";
}

void PrintedTextTest::fieldKinds()
{
    QFETCH(QString, field);
    QFETCH(QVariant, stored);
    QFETCH(QString, printed);
    QVariantList row = reporttest::book(QStringLiteral("Um"));
    // Starts from a complete book and replaces just the column under test, so one row layout
    // serves all the field kinds.
    row[reporttest::bookColumn(field)] = stored;
    Library fixture({row});
    const Element element = Element::dataField(QStringLiteral("e"), fixture.books, field, 0, 0);
    QCOMPARE(report::printedText(element), printed);
}

void PrintedTextTest::unreadableValuesPrintNothing()
{
    Library fixture;
    // The table has no field of this name; the element can still be made and prints as empty text.
    QCOMPARE(report::printedText(Element::dataField(QStringLiteral("e"), fixture.books, QStringLiteral("Nada"), 0, 0)),
             QString());
    // The field exists this time, but the table is closed, so there is no record to read.
    fixture.books.close();
    QCOMPARE(report::printedText(Element::dataField(QStringLiteral("e"), fixture.books, QStringLiteral("Título"), 0, 0)),
             QString());
}

void PrintedTextTest::dateTime_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("printed");
    QTest::newRow("morning") << QDateTime(QDate(2025, 7, 14), QTime(9, 5, 7)) << "14/07/2025 09:05:07";
    QTest::newRow("afternoon") << QDateTime(QDate(2025, 12, 1), QTime(17, 45, 0)) << "01/12/2025 17:45:00";
    // At exactly midnight the time is left out, and one second later it is printed.
    QTest::newRow("midnight") << QDateTime(QDate(2025, 7, 14), QTime(0, 0, 0)) << "14/07/2025";
    QTest::newRow("a second past midnight") << QDateTime(QDate(2025, 7, 14), QTime(0, 0, 1)) << "14/07/2025 00:00:01";
    // Milliseconds do not count: half a second past midnight still prints as the date alone.
    QTest::newRow("midnight and some milliseconds") << QDateTime(QDate(2025, 7, 14), QTime(0, 0, 0, 500))
                                                    << "14/07/2025";
}

void PrintedTextTest::dateTime()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, printed);
    QCOMPARE(report::dateTimeText(moment), printed);
}

TOMARIL_TEST_MAIN(PrintedTextTest)
#include "tst_printedtext.moc"
