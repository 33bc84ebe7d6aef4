#include "Catalogue.h"

#include <TestApplication.h>

#include <dbwidgets/DBEdit.h>

#include <dataset/Field.h>

#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using dbwidgets::DBEdit;

namespace {

struct Bound {
    catalogue::Fixture data;
    catalogue::Window window;
    DBEdit* edit = window.add<DBEdit>(10);
    QLineEdit* other = window.add<QLineEdit>(50);

    explicit Bound(const char* field)
    {
        edit->setDataSource(&data.bookSource);
        edit->setDataField(QLatin1String(field));
    }

    void focusEdit()
    {
        edit->setFocus(Qt::TabFocusReason);
        QVERIFY(edit->hasFocus());
    }
    void leave()
    {
        other->setFocus(Qt::TabFocusReason);
        QVERIFY(other->hasFocus());
    }
    // Replaces the whole text by typing, as a user does.
    void retype(const QString& text)
    {
        focusEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
};

} // namespace

class DBEditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { testsupport::TestApplication::instance().takeErrors(); }
    void followsTheCursor();
    void refusesChangesWhileBrowsing_data();
    void refusesChangesWhileBrowsing();
    void autoEditStartsAnEditOnTyping();
    void typingThenPostWrites();
    void leavingWritesTheField();
    void escapeResets();
    void masks_data();
    void masks();
    void invalidTextRefusesThePost();
    void editAndDisplayTexts();
    void lengthLimit();
};

void DBEditTest::followsTheCursor()
{
    Bound bound("Title");
    QCOMPARE(bound.edit->text(), QStringLiteral("Dom Casmurro"));
    bound.data.books.next();
    QCOMPARE(bound.edit->text(), QStringLiteral("Iracema"));
    bound.data.books.edit();
    bound.data.books.field(QStringLiteral("Title")).setValue(QStringLiteral("Ubirajara"));
    QCOMPARE(bound.edit->text(), QStringLiteral("Ubirajara"));
    QVERIFY(!bound.edit->isReadOnly());
    bound.data.books.cancel();
    QCOMPARE(bound.edit->text(), QStringLiteral("Iracema"));
    QVERIFY(bound.edit->isReadOnly());
    bound.data.books.close();
    QCOMPARE(bound.edit->text(), QString());
    bound.data.books.open();
    QCOMPARE(bound.edit->text(), QStringLiteral("Dom Casmurro"));
    bound.edit->setDataField(QStringLiteral("Shelf"));
    QCOMPARE(bound.edit->text(), QStringLiteral("A-01"));
}

void DBEditTest::refusesChangesWhileBrowsing_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("typed");
    QTest::newRow("typing") << QKeySequence() << "xyz";
    QTest::newRow("backspace") << QKeySequence(Qt::Key_Backspace) << "";
    QTest::newRow("delete") << QKeySequence(Qt::Key_Delete) << "";
    QTest::newRow("paste") << QKeySequence(QKeySequence::Paste) << "";
    QTest::newRow("cut") << QKeySequence(QKeySequence::Cut) << "";
}

void DBEditTest::refusesChangesWhileBrowsing()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, typed);
    Bound bound("Title");
    QGuiApplication::clipboard()->setText(QStringLiteral("colado"));
    bound.focusEdit();
    bound.edit->selectAll();
    if (!keys.isEmpty())
        QTest::keySequence(bound.edit, keys);
    QTest::keyClicks(bound.edit, typed);
    QCOMPARE(bound.edit->text(), QStringLiteral("Dom Casmurro"));
    QVERIFY(!bound.edit->isModified());
    QCOMPARE(bound.data.books.state(), dataset::Table::State::Browse);
    bound.leave();
    QCOMPARE(bound.data.title(), QStringLiteral("Dom Casmurro"));
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
}

void DBEditTest::autoEditStartsAnEditOnTyping()
{
    Bound bound("Title");
    bound.data.bookSource.setAutoEdit(true);
    bound.focusEdit();
    QTest::keyClick(bound.edit, Qt::Key_End);
    QTest::keyClicks(bound.edit, QStringLiteral(" II"));
    QCOMPARE(bound.data.books.state(), dataset::Table::State::Edit);
    QCOMPARE(bound.edit->text(), QStringLiteral("Dom Casmurro II"));
    bound.data.books.post();
    QCOMPARE(bound.data.title(), QStringLiteral("Dom Casmurro II"));
}

void DBEditTest::typingThenPostWrites()
{
    Bound bound("Title");
    bound.data.books.edit();
    bound.retype(QStringLiteral("Helena"));
    QVERIFY(bound.edit->isModified());
    QCOMPARE(bound.data.title(), QStringLiteral("Dom Casmurro"));
    // Posting while the edit still has the focus takes what it holds.
    bound.data.books.post();
    QVERIFY(bound.edit->hasFocus());
    QCOMPARE(bound.data.books.state(), dataset::Table::State::Browse);
    bound.data.books.close();
    bound.data.books.open();
    bound.data.goToBook(QStringLiteral("Helena"));
    QCOMPARE(bound.edit->text(), QStringLiteral("Helena"));
}

void DBEditTest::leavingWritesTheField()
{
    Bound bound("Shelf");
    bound.data.books.edit();
    bound.retype(QStringLiteral("B-07"));
    QVERIFY(!bound.data.books.modified());
    bound.leave();
    QCOMPARE(bound.data.text("Shelf"), QStringLiteral("B-07"));
    QVERIFY(bound.data.books.modified());
    QVERIFY(!bound.edit->isModified());
    // Moving on settles the edit, which is then posted.
    bound.data.books.next();
    bound.data.books.prior();
    QCOMPARE(bound.data.text("Shelf"), QStringLiteral("B-07"));
}

void DBEditTest::escapeResets()
{
    Bound bound("Title");
    bound.data.books.edit();
    bound.retype(QStringLiteral("Rascunho"));
    QTest::keyClick(bound.edit, Qt::Key_Escape);
    QCOMPARE(bound.edit->text(), QStringLiteral("Dom Casmurro"));
    QVERIFY(!bound.edit->isModified());
    bound.leave();
    QVERIFY(!bound.data.books.modified());
    QCOMPARE(bound.data.title(), QStringLiteral("Dom Casmurro"));
}

void DBEditTest::masks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("postcode, every digit") << "Postcode" << "04567000" << QVariant(QStringLiteral("04567-000"))
                                           << "04567-000";
    // The literals are stored with the value, in their places.
    QTest::newRow("postcode, some digits") << "Postcode" << "0456" << QVariant(QStringLiteral("0456 -")) << "0456_-___";
    QTest::newRow("postcode, none") << "Postcode" << "" << QVariant() << "_____-___";
    QTest::newRow("date") << "Bought" << "311299" << QVariant(QDate(1999, 12, 31)) << "31/12/99";
    QTest::newRow("date, none") << "Bought" << "" << QVariant() << "__/__/__";
}

void DBEditTest::masks()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    Bound bound(field.toLatin1().constData());
    QVERIFY(!bound.edit->inputMask().isEmpty());
    bound.data.books.edit();
    bound.focusEdit();
    bound.edit->selectAll();
    QTest::keyClick(bound.edit, Qt::Key_Delete);
    QTest::keyClick(bound.edit, Qt::Key_Home);
    QTest::keyClicks(bound.edit, typed);
    bound.leave();
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
    QCOMPARE(bound.data.books.field(field).value(), stored);
    QCOMPARE(bound.edit->displayText(), shown);
}

void DBEditTest::invalidTextRefusesThePost()
{
    Bound bound("Bought");
    bound.data.books.edit();
    bound.focusEdit();
    QTest::keyClick(bound.edit, Qt::Key_Home);
    QTest::keyClicks(bound.edit, QStringLiteral("310299"));
    bound.leave();
    QCOMPARE(testsupport::TestApplication::instance().takeErrors(),
             QStringList{QStringLiteral("'31/02/99' is not a valid date")});
    // What was typed stays for the user to correct, and no post goes on without it.
    QCOMPARE(bound.edit->text(), QStringLiteral("31/02/99"));
    try {
        bound.data.books.post();
        QFAIL("posted");
    } catch (const dataset::DatabaseError& error) {
        QCOMPARE(error.message(), QStringLiteral("'31/02/99' is not a valid date"));
    }
    QCOMPARE(bound.data.books.state(), dataset::Table::State::Edit);
    QVERIFY_THROWS_EXCEPTION(dataset::DatabaseError, bound.data.books.next());
    QCOMPARE(bound.data.title(), QStringLiteral("Dom Casmurro"));
    bound.retype(QStringLiteral("280299"));
    bound.data.books.post();
    QCOMPARE(bound.data.books.field(QStringLiteral("Bought")).asDate(), QDate(1999, 2, 28));
}

void DBEditTest::editAndDisplayTexts()
{
    Bound bound("Price");
    const QString display = QStringLiteral("R$\u00a01.234,50");
    QCOMPARE(bound.edit->text(), display);
    bound.focusEdit();
    QCOMPARE(bound.edit->text(), QStringLiteral("1234,50"));
    bound.leave();
    QCOMPARE(bound.edit->text(), display);
    bound.data.books.edit();
    QCOMPARE(bound.edit->text(), QStringLiteral("1234,50"));
    bound.data.books.cancel();
    QCOMPARE(bound.edit->text(), display);

    bound.edit->setDataField(QStringLiteral("OnLoan"));
    bound.edit->setEnabled(false);
    QCOMPARE(bound.edit->text(), QStringLiteral("True"));
    bound.data.books.next();
    QCOMPARE(bound.edit->text(), QStringLiteral("False"));
    bound.data.books.next();
    QCOMPARE(bound.edit->text(), QString());
}

void DBEditTest::lengthLimit()
{
    Bound bound("Shelf");
    bound.data.books.edit();
    bound.retype(QStringLiteral("0123456789abcdefghijKLMNO"));
    bound.leave();
    QCOMPARE(bound.data.text("Shelf"), QStringLiteral("0123456789abcdefghij"));

    bound.edit->setMaxLength(4);
    bound.retype(QStringLiteral("ABCDEFG"));
    QCOMPARE(bound.edit->text(), QStringLiteral("ABCD"));
    bound.leave();
    QCOMPARE(bound.data.text("Shelf"), QStringLiteral("ABCD"));

    // A field with a mask is limited by the mask, and the limit comes back without one.
    bound.edit->setDataField(QStringLiteral("Postcode"));
    QCOMPARE(bound.edit->maxLength(), 9);
    bound.edit->setDataField(QStringLiteral("Shelf"));
    QCOMPARE(bound.edit->maxLength(), 4);
}

TOMARIL_TEST_MAIN(DBEditTest)
#include "tst_dbedit.moc"
