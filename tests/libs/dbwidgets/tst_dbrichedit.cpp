/*
 * Drives a rich edit bound to the Notes field of the book table with simulated keys and pastes,
 * and checks which text reaches the field and when. Each test builds its own Bound, so no record
 * state carries over from one to the next. Where typing is to be accepted, the table goes into
 * edit state before the keys are sent. The text then reaches the field either by posting the
 * record or by moving the focus to the second widget.
 */
#include "Catalogue.h"

#include <TestApplication.h>

#include <dbwidgets/DBRichEdit.h>

#include <dataset/Field.h>

#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using dbwidgets::DBRichEdit;

namespace {

// Members are destroyed in reverse order, so the window goes before the tables its edit is bound
// to. The two widget pointers are initialised from window and must stay below it.
struct Bound {
    catalogue::Fixture data;
    catalogue::Window window;
    DBRichEdit* edit = window.add<DBRichEdit>(10);
    // Gives leave() a place to move the focus to; losing the focus is what makes the edit hand
    // over its text.
    QLineEdit* other = window.add<QLineEdit>(100);

    Bound()
    {
        edit->resize(250, 49);
        // lengthLimit() counts on this value: 95 characters typed first leave room for five.
        edit->setMaxLength(100);
        edit->setDataSource(&data.bookSource);
        edit->setDataField(QStringLiteral("Notes"));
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
    QString notes() const { return data.text("Notes"); }
};

} // namespace

class DBRichEditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusesTypingWhileBrowsing();
    void typingThenPostWrites();
    void leavingWritesAndEscapeResets();
    void lengthLimit_data();
    void lengthLimit();
    void tabLeavesTheEdit();
};

void DBRichEditTest::refusesTypingWhileBrowsing()
{
    Bound bound;
    bound.focusEdit();
    QTest::keyClicks(bound.edit, QStringLiteral("nota"));
    // Pasting does not pass through the same key input as typing, so it is tried on its own.
    QGuiApplication::clipboard()->setText(QStringLiteral("colado"));
    QTest::keySequence(bound.edit, QKeySequence::Paste);
    QCOMPARE(bound.edit->toPlainText(), QString());
    // The keys must not have put the table into edit state by themselves either.
    QCOMPARE(bound.data.books.state(), dataset::Table::State::Browse);
}

void DBRichEditTest::typingThenPostWrites()
{
    Bound bound;
    bound.data.books.edit();
    bound.focusEdit();
    QTest::keyClicks(bound.edit, QStringLiteral("Primeira edicao, capa dura"));
    bound.data.books.post();
    QCOMPARE(bound.notes(), QStringLiteral("Primeira edicao, capa dura"));
    // Moving away and back makes the edit load its text from the field again; the empty Notes of
    // the next book show that it follows the cursor.
    bound.data.books.next();
    QCOMPARE(bound.edit->toPlainText(), QString());
    bound.data.books.prior();
    QCOMPARE(bound.edit->toPlainText(), QStringLiteral("Primeira edicao, capa dura"));
}

void DBRichEditTest::leavingWritesAndEscapeResets()
{
    Bound bound;
    bound.data.books.edit();
    bound.focusEdit();
    QTest::keyClicks(bound.edit, QStringLiteral("rascunho"));
    // Escape puts back the field's value, which is empty here. Leaving afterwards must then find
    // nothing to write, hence the check on modified().
    QTest::keyClick(bound.edit, Qt::Key_Escape);
    QCOMPARE(bound.edit->toPlainText(), QString());
    bound.leave();
    QVERIFY(!bound.data.books.modified());
    bound.focusEdit();
    QTest::keyClicks(bound.edit, QStringLiteral("autografado"));
    bound.leave();
    // No post() has run, so the text can only have come through the loss of focus.
    QCOMPARE(bound.notes(), QStringLiteral("autografado"));
}

void DBRichEditTest::lengthLimit_data()
{
    QTest::addColumn<bool>("paste");
    QTest::newRow("typing") << false;
    QTest::newRow("pasting") << true;
}

void DBRichEditTest::lengthLimit()
{
    QFETCH(bool, paste);
    Bound bound;
    bound.data.books.edit();
    bound.focusEdit();
    QTest::keyClicks(bound.edit, QString(95, u'a'));
    // Nine characters for five free places: "bcdef" goes in and "ghij" is dropped, whether typed
    // one by one or pasted in one piece.
    const QString more = QStringLiteral("bcdefghij");
    if (paste) {
        QGuiApplication::clipboard()->setText(more);
        QTest::keySequence(bound.edit, QKeySequence::Paste);
    } else {
        QTest::keyClicks(bound.edit, more);
    }
    QCOMPARE(bound.edit->toPlainText(), QString(95, u'a') + QStringLiteral("bcdef"));
    // In place of a selection the same number of characters fits again.
    QTest::keyClick(bound.edit, Qt::Key_Left, Qt::ShiftModifier);
    // The selection holds the "f". X replaces it and brings the length back to 100, so Y finds no
    // room.
    QTest::keyClicks(bound.edit, QStringLiteral("XY"));
    QCOMPARE(bound.edit->toPlainText(), QString(95, u'a') + QStringLiteral("bcdeX"));
    bound.leave();
    QCOMPARE(bound.notes().size(), 100);
}

void DBRichEditTest::tabLeavesTheEdit()
{
    Bound bound;
    // In edit state a tab character would be accepted as text, so its absence below is due to the
    // key and not to a read-only edit.
    bound.data.books.edit();
    bound.focusEdit();
    QTest::keyClick(bound.edit, Qt::Key_Tab);
    QVERIFY(!bound.edit->hasFocus());
    QVERIFY(!bound.edit->toPlainText().contains(u'\t'));
}

// A Q_OBJECT class defined in a .cpp needs the moc include below, or the linker misses its
// meta-object code.
TOMARIL_TEST_MAIN(DBRichEditTest)
#include "tst_dbrichedit.moc"
