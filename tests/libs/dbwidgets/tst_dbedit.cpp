/*
 * Tests a line edit bound to one field of a table through a data source. Text typed into the edit
 * stays there until the focus leaves for another control of the same window or the table posts;
 * then it goes to the field, which may refuse it. A refusal reaches the user as an error when
 * leaving, with the focus put back, and the caller of post() as an exception. Bound supplies an
 * edit with a neighbour to leave for, and Refused extends it with an impossible date already
 * typed. Since the catalogue turns auto-edit off, tests call edit() on the table before typing
 * unless they test browsing or auto-edit.
 */
#include "Catalogue.h"

#include <TestApplication.h>

#include <dbwidgets/DBEdit.h>

#include <dataset/Field.h>

#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using dbwidgets::DBEdit;

namespace {

// The tables are declared before the window, so the controls are destroyed while the data source
// they are bound to still exists.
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

    // A failed QVERIFY here ends just this helper; the calling test is marked as failed but runs
    // on.
    void focusEdit()
    {
        edit->setFocus(Qt::TabFocusReason);
        QVERIFY(edit->hasFocus());
    }
    // Moving to the neighbour in the same window is what makes the edit hand its text to the
    // field.
    void leave()
    {
        other->setFocus(Qt::TabFocusReason);
        QVERIFY(other->hasFocus());
    }
    // Replaces the whole text by typing, as a user does.
    void retype(const QString& text)
    {
        focusEdit();
        // Going through key events matters: QLineEdit::setText() would get past the read-only
        // state and clear the modified flag that the tests look at.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
};

// Puts a control at the left of its window, `y` from the top.
template <typename Control>
Control* placed(Control* control, int y)
{
    control->setGeometry(10, y, 200, 24);
    return control;
}

} // namespace

class DBEditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row, so errors left by one are not counted in the next.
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
    void refusedTextKeepsTheFocus_data();
    void refusedTextKeepsTheFocus();
    void refusedTextDropped_data();
    void refusedTextDropped();
    void otherWindowsNeitherWriteNorHold_data();
    void otherWindowsNeitherWriteNorHold();
    void anotherMdiWindowNeitherWritesNorHolds();
    void editAndDisplayTexts();
    void lengthLimit();
};

void DBEditTest::followsTheCursor()
{
    Bound bound("Title");
    QCOMPARE(bound.edit->text(), QStringLiteral("Dom Casmurro"));
    // The edit follows the table by itself: moving, setting the field, cancelling, closing and
    // reopening each change its text without a call on the edit.
    bound.data.books.next();
    QCOMPARE(bound.edit->text(), QStringLiteral("Iracema"));
    bound.data.books.edit();
    bound.data.books.field(QStringLiteral("Title")).setValue(QStringLiteral("Ubirajara"));
    QCOMPARE(bound.edit->text(), QStringLiteral("Ubirajara"));
    // Being read-only mirrors the table's state: writable during an edit, locked again once it is
    // cancelled.
    QVERIFY(!bound.edit->isReadOnly());
    bound.data.books.cancel();
    QCOMPARE(bound.edit->text(), QStringLiteral("Iracema"));
    QVERIFY(bound.edit->isReadOnly());
    bound.data.books.close();
    QCOMPARE(bound.edit->text(), QString());
    // Reopening starts at the first record, so the title is Dom Casmurro and not the Iracema shown
    // before closing.
    bound.data.books.open();
    QCOMPARE(bound.edit->text(), QStringLiteral("Dom Casmurro"));
    // Choosing another field shows its value for the current record at once.
    bound.edit->setDataField(QStringLiteral("Shelf"));
    QCOMPARE(bound.edit->text(), QStringLiteral("A-01"));
}

void DBEditTest::refusesChangesWhileBrowsing_data()
{
    // A row fills one of the two columns: a shortcut to press or text to type.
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
    // Gives the paste something to insert; with an empty clipboard that row would pass without
    // proving anything.
    QGuiApplication::clipboard()->setText(QStringLiteral("colado"));
    bound.focusEdit();
    // With the text selected, backspace, delete and cut would each empty the edit if they got
    // through.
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
    // Drops any selection and puts the cursor last, so the typing adds to the title instead of
    // replacing it.
    QTest::keyClick(bound.edit, Qt::Key_End);
    QTest::keyClicks(bound.edit, QStringLiteral(" II"));
    // The first keystroke put the table into an edit; the test itself did not call edit().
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
    // The field keeps its old value while the typing goes on, so other readers of the record do
    // not see half-typed text.
    QCOMPARE(bound.data.title(), QStringLiteral("Dom Casmurro"));
    // Posting while the edit still has the focus takes what it holds.
    bound.data.books.post();
    QVERIFY(bound.edit->hasFocus());
    QCOMPARE(bound.data.books.state(), dataset::Table::State::Browse);
    // Reopening makes the check read the stored record, not the one held during the edit.
    // goToBook() aborts the run if the new title was not stored.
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
    // Typing alone does not mark the record as modified; leaving the edit does, and also clears
    // the edit's own flag.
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
    // Escape drops the typed text but not the table's edit. With its modified flag cleared, the
    // edit has nothing to write when it is left.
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
    // In the stored text, unfilled places inside the value become spaces and those at the end are
    // dropped: 0456_-___ becomes 0456, a space and the hyphen.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("postcode, every digit") << "Postcode" << "04567000" << QVariant(QStringLiteral("04567-000"))
                                           << "04567-000";
    // The literals are stored with the value, in their places.
    QTest::newRow("postcode, some digits") << "Postcode" << "0456" << QVariant(QStringLiteral("0456 -")) << "0456_-___";
    // With no digit typed the field becomes null, although the edit still shows the hyphen. The
    // record starts with a postcode and a date, so these rows also test clearing a value.
    QTest::newRow("postcode, none") << "Postcode" << "" << QVariant() << "_____-___";
    // The two-digit year 99 is taken as 1999.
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
    // Empties the old value first, then Home puts the cursor on the first place of the mask; the
    // digits typed skip over the literals.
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
    // The digits make 31/02/99, which fits the mask but is not a date.
    QTest::keyClicks(bound.edit, QStringLiteral("310299"));
    bound.leave();
    // The focus does reach the neighbour, as leave() checks, and comes back later from the event
    // loop, so the test has to wait for it.
    QTRY_VERIFY(bound.edit->hasFocus());
    QCOMPARE(testsupport::TestApplication::instance().takeErrors(),
             QStringList{QStringLiteral("'31/02/99' is not a valid date")});
    // What was typed stays for the user to correct, and no post goes on without it.
    QCOMPARE(bound.edit->text(), QStringLiteral("31/02/99"));
    // post() asks the focused edit for its text, so the same refusal stops it, this time as an
    // exception carrying the message.
    try {
        bound.data.books.post();
        QFAIL("posted");
    } catch (const dataset::DatabaseError& error) {
        QCOMPARE(error.message(), QStringLiteral("'31/02/99' is not a valid date"));
    }
    QCOMPARE(bound.data.books.state(), dataset::Table::State::Edit);
    // Moving would first post the pending edit, so it fails too and the cursor stays on Dom
    // Casmurro.
    QVERIFY_THROWS_EXCEPTION(dataset::DatabaseError, bound.data.books.next());
    QCOMPARE(bound.data.title(), QStringLiteral("Dom Casmurro"));
    // A valid date lifts the refusal; post() takes it straight from the edit, without leaving it
    // first.
    bound.retype(QStringLiteral("280299"));
    bound.data.books.post();
    QCOMPARE(bound.data.books.field(QStringLiteral("Bought")).asDate(), QDate(1999, 2, 28));
}

namespace {

// The book's purchase date with a text typed that the field refuses.
struct Refused : Bound {
    QPushButton* button = window.add<QPushButton>(90);
    QSignalSpy clicked{button, &QPushButton::clicked};

    Refused()
        : Bound("Bought")
    {
        // Stops with the focus still in the edit: the text has been typed but not yet checked, so
        // each test chooses how to leave.
        data.books.edit();
        focusEdit();
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, QStringLiteral("310299"));
    }

    // Reading the errors also removes them, so a second call reports just what came after the
    // first.
    static QStringList errors() { return testsupport::TestApplication::instance().takeErrors(); }
    QDate stored() const { return data.books.field(QStringLiteral("Bought")).asDate(); }
};

const QString refusal = QStringLiteral("'31/02/99' is not a valid date");

} // namespace

void DBEditTest::refusedTextKeepsTheFocus_data()
{
    QTest::addColumn<QString>("move");
    QTest::newRow("the Tab key") << "tab";
    QTest::newRow("a click on another edit") << "edit";
    QTest::newRow("a click on a button") << "button";
}

// Leaving for another control of the window shows the error once and puts
// the focus back, the text selected; the click that moved it does nothing.
void DBEditTest::refusedTextKeepsTheFocus()
{
    QFETCH(QString, move);
    Refused refused;
    // The other two moves are mouse clicks, where a press on a control could both take the focus
    // and act on it.
    if (move == QLatin1String("tab"))
        QTest::keyClick(refused.edit, Qt::Key_Tab);
    else
        QTest::mouseClick(move == QLatin1String("edit") ? static_cast<QWidget*>(refused.other) : refused.button,
                          Qt::LeftButton);
    QTRY_VERIFY(refused.edit->hasFocus());
    // Lets any further queued event run, so a second error message would be caught by the next
    // check.
    QCoreApplication::processEvents();
    QCOMPARE(Refused::errors(), QStringList{refusal});
    QCOMPARE(refused.edit->text(), QStringLiteral("31/02/99"));
    QCOMPARE(refused.edit->selectedText(), QStringLiteral("31/02/99"));
    // The click that took the focus away is lost to the button, so an action behind it does not
    // run on a record with a refused value.
    QCOMPARE(refused.clicked.count(), 0);
    QCOMPARE(refused.stored(), QDate(2024, 3, 5));
    QCOMPARE(refused.data.books.state(), dataset::Table::State::Edit);

    // The next click is the user's own again.
    QTest::keyClick(refused.edit, Qt::Key_Escape);
    // Escape has dropped the refused text, so this click takes the focus and counts as usual.
    QTest::mouseClick(refused.button, Qt::LeftButton);
    QCOMPARE(refused.clicked.count(), 1);
    QVERIFY(refused.button->hasFocus());
    QVERIFY(Refused::errors().isEmpty());
}

void DBEditTest::refusedTextDropped_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape") << true;
    QTest::newRow("the edit cancelled") << false;
}

// Once refused, Escape or cancelling the edit takes the field's value back,
// and the focus moves on freely.
void DBEditTest::refusedTextDropped()
{
    QFETCH(bool, byEscape);
    Refused refused;
    // The refusal has to come first: what is tested is getting out of it once the error has been
    // shown.
    refused.leave();
    QTRY_VERIFY(refused.edit->hasFocus());
    QCOMPARE(Refused::errors(), QStringList{refusal});
    if (byEscape)
        QTest::keyClick(refused.edit, Qt::Key_Escape);
    else
        refused.data.books.cancel();
    // Both ways bring back the stored 5 March 2024 in the form of the mask.
    QCOMPARE(refused.edit->text(), QStringLiteral("05/03/24"));
    refused.leave();
    // The focus would be put back with a delay, so pending events must run before the check that
    // it stayed away.
    QCoreApplication::processEvents();
    QVERIFY(refused.other->hasFocus());
    QVERIFY(Refused::errors().isEmpty());
    QCOMPARE(refused.stored(), QDate(2024, 3, 5));
}

void DBEditTest::otherWindowsNeitherWriteNorHold_data()
{
    QTest::addColumn<QString>("other");
    QTest::newRow("another window") << "window";
    QTest::newRow("a dialog") << "dialog";
    QTest::newRow("a menu") << "menu";
}

// Another window or a menu takes the focus for a while: nothing is checked
// or written and the focus goes there; back in the window, leaving the edit
// checks the text.
void DBEditTest::otherWindowsNeitherWriteNorHold()
{
    QFETCH(QString, other);
    Refused refused;
    if (other == QLatin1String("menu")) {
        QMenu menu;
        menu.addAction(QStringLiteral("Sair"));
        // popup() returns at once, unlike exec(), so the test can go on to hide the menu itself.
        menu.popup(refused.window.widget.mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.hide();
    } else if (other == QLatin1String("dialog")) {
        QDialog dialog(&refused.window.widget);
        auto* input = new QLineEdit(&dialog);
        bool tookTheFocus = false;
        // Queued before exec(), which blocks: the lambda runs inside the dialog's own event loop.
        // What it sees is kept in a variable, because the dialog is hidden again by the time
        // exec() returns.
        QTimer::singleShot(0, &dialog, [&] {
            QTRY_VERIFY(input->hasFocus());
            tookTheFocus = !refused.edit->hasFocus();
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(tookTheFocus);
    } else {
        QWidget otherWindow;
        otherWindow.show();
        otherWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otherWindow));
        // Without this check the test could pass although the focus had not left the edit.
        QVERIFY(!refused.edit->hasFocus());
    }
    refused.window.widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&refused.window.widget));
    QCoreApplication::processEvents();
    // Checked once the first window is active again, when a check or write wrongly tied to losing
    // or regaining activation would have shown itself.
    QVERIFY(Refused::errors().isEmpty());
    QCOMPARE(refused.stored(), QDate(2024, 3, 5));
    // Qt gives the focus back to the widget that had it in the window, and the refused text is
    // still there.
    QTRY_VERIFY(refused.edit->hasFocus());
    QCOMPARE(refused.edit->text(), QStringLiteral("31/02/99"));
    // A move within the window is a real leave again, so the postponed check now happens and holds
    // the focus.
    refused.leave();
    QTRY_VERIFY(refused.edit->hasFocus());
    QCOMPARE(Refused::errors(), QStringList{refusal});
}

// The focus goes to a window beside it in the same MDI area: the text waits
// there unwritten, refused or not, and the focus stays where the user put it.
void DBEditTest::anotherMdiWindowNeitherWritesNorHolds()
{
    // Declared before the area, which owns both subwindows and so deletes the bound edit while the
    // data source still exists.
    catalogue::Fixture data;
    QMdiArea area;
    area.resize(700, 400);
    auto* first = new QWidget;
    first->resize(300, 120);
    auto* edit = placed(new DBEdit(first), 10);
    auto* besideInFirst = placed(new QLineEdit(first), 50);
    auto* second = new QWidget;
    second->resize(300, 120);
    auto* inSecond = placed(new QLineEdit(second), 10);
    // addSubWindow() hands the widget over to the area, so neither of the two is deleted here.
    area.addSubWindow(first)->move(0, 0);
    area.addSubWindow(second)->move(350, 0);
    area.show();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    edit->setDataSource(&data.bookSource);
    edit->setDataField(QStringLiteral("Bought"));
    data.books.edit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, QStringLiteral("310299"));

    // Both subwindows sit in one top-level window that stays active, so the edit cannot tell this
    // move from an ordinary one by window activation.
    QTest::mouseClick(inSecond, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(inSecond->hasFocus());
    QVERIFY(Refused::errors().isEmpty());
    QCOMPARE(edit->text(), QStringLiteral("31/02/99"));
    QCOMPARE(data.books.field(QStringLiteral("Bought")).asDate(), QDate(2024, 3, 5));

    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("31/02/99"));
    QTest::keyClick(edit, Qt::Key_Home);
    // The same holds for a valid date: after the click in the other subwindow the field still has
    // 5 March 2024.
    QTest::keyClicks(edit, QStringLiteral("280299"));
    QTest::mouseClick(inSecond, Qt::LeftButton);
    QCOMPARE(data.books.field(QStringLiteral("Bought")).asDate(), QDate(2024, 3, 5));
    QTest::mouseClick(besideInFirst, Qt::LeftButton);
    QTest::mouseClick(edit, Qt::LeftButton);
    // Tab leads to the neighbour, created next in the same subwindow. With the focus moved there,
    // the field must hold 28 February 1999.
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(besideInFirst->hasFocus());
    QCOMPARE(data.books.field(QStringLiteral("Bought")).asDate(), QDate(1999, 2, 28));
    QVERIFY(Refused::errors().isEmpty());
}

void DBEditTest::editAndDisplayTexts()
{
    Bound bound("Price");
    // The display text has a no-break space after the currency sign, written as an escape because
    // it looks like a plain one.
    const QString display = QStringLiteral("R$\u00a01.234,50");
    QCOMPARE(bound.edit->text(), display);
    bound.focusEdit();
    // The plain number is shown when the edit has the focus, even while browsing.
    QCOMPARE(bound.edit->text(), QStringLiteral("1234,50"));
    bound.leave();
    QCOMPARE(bound.edit->text(), display);
    bound.data.books.edit();
    // An edit of the record is enough to switch to the plain number, without the focus.
    QCOMPARE(bound.edit->text(), QStringLiteral("1234,50"));
    bound.data.books.cancel();
    QCOMPARE(bound.edit->text(), display);

    // The first three books hold true, false and null, and null shows as an empty text, not as
    // False.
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
    // 25 characters for a field of 20: the edit takes its limit from the field, and the last five
    // are dropped.
    bound.retype(QStringLiteral("0123456789abcdefghijKLMNO"));
    bound.leave();
    QCOMPARE(bound.data.text("Shelf"), QStringLiteral("0123456789abcdefghij"));

    // A limit set on the edit can be tighter than the field's own.
    bound.edit->setMaxLength(4);
    bound.retype(QStringLiteral("ABCDEFG"));
    QCOMPARE(bound.edit->text(), QStringLiteral("ABCD"));
    bound.leave();
    QCOMPARE(bound.data.text("Shelf"), QStringLiteral("ABCD"));

    // A field with a mask is limited by the mask, and the limit comes back without one.
    bound.edit->setDataField(QStringLiteral("Postcode"));
    // The mask 99999-999 has nine places, counting the hyphen. Going back to Shelf restores the 4
    // set above, not the field's 20.
    QCOMPARE(bound.edit->maxLength(), 9);
    bound.edit->setDataField(QStringLiteral("Shelf"));
    QCOMPARE(bound.edit->maxLength(), 4);
}

TOMARIL_TEST_MAIN(DBEditTest)
#include "tst_dbedit.moc"
