/*
 * Checks a bar of database buttons: which of them show, what enables them, what they do to the
 * table and when the bar reports a click. A test builds a Bound, which ties a navigator to a book
 * catalogue of its own, presses buttons through it, and reads the outcome from the table and from
 * the recorded signals. A click is reported once the action has run, even if the user declines a
 * deletion, but not when an exception stops the action. Message boxes are answered by a helper
 * that also records them, so a test can prove that none appeared.
 */
#include "Catalogue.h"

#include <BoxAnswerer.h>
#include <TestApplication.h>

#include <dbwidgets/DBNavigator.h>

#include <dataset/Errors.h>
#include <dataset/Field.h>

#include <QAbstractButton>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using dbwidgets::DBNavigator;
using Button = DBNavigator::Button;
using Buttons = DBNavigator::Buttons;

// Test columns and QFETCH carry values by their metatype, so the flag set is declared before its
// first use there. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(DBNavigator::Buttons)

namespace {

// The order is that of the buttons from left to right, which visibleButtons() relies on when it
// compares their positions.
constexpr Button everyButton[] = {DBNavigator::First,  DBNavigator::Prior, DBNavigator::Next,
                                  DBNavigator::Last,   DBNavigator::Insert, DBNavigator::Delete,
                                  DBNavigator::Edit,   DBNavigator::Post,   DBNavigator::Cancel};

// The order of members matters: the spy needs the navigator and the navigator needs the window.
// The data comes first and is so destroyed last, after everything that watches it.
struct Bound {
    catalogue::Fixture data;
    catalogue::Window window;
    DBNavigator* navigator = window.add<DBNavigator>(10);
    QSignalSpy clicks{navigator, &DBNavigator::clicked};

    Bound()
    {
        navigator->resize(300, 30);
        navigator->setDataSource(&data.bookSource);
    }

    // A click on a hidden or disabled button does nothing, so the button is checked first. A
    // failed QVERIFY returns only from this helper: the test is marked as failed, but its caller
    // runs on.
    void press(Button kind)
    {
        QAbstractButton* button = navigator->button(kind);
        QVERIFY(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Gathers the enabled buttons into one set, so that a test compares the whole state at once
    // and also notices a button enabled by mistake.
    Buttons enabled() const
    {
        Buttons on;
        for (const Button kind : everyButton)
            if (navigator->button(kind)->isEnabled())
                on |= kind;
        return on;
    }
    // Returns the buttons reported since the last call and empties the record, so a call whose
    // result is ignored discards earlier clicks.
    QList<Button> clicked()
    {
        QList<Button> kinds;
        for (const QList<QVariant>& signal : std::as_const(clicks))
            kinds << signal.front().value<Button>();
        clicks.clear();
        return kinds;
    }
};

// The tooltip event is sent directly, which avoids hovering and waiting. The text is read before
// the tip is hidden, and hiding it keeps it from being taken for the next widget's.
QString toolTipShownOver(QWidget* widget)
{
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &event);
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    return shown;
}

// Post and Cancel belong to neither group, as they are enabled only while a record is being edited
// or inserted.
constexpr Buttons moves = DBNavigator::First | DBNavigator::Prior | DBNavigator::Next | DBNavigator::Last;
constexpr Buttons changes = DBNavigator::Insert | DBNavigator::Delete | DBNavigator::Edit;

} // namespace

class DBNavigatorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // No cleanup() looks at the errors here, so a test that cares about them has to take them
    // itself.
    void init() { testsupport::TestApplication::instance().takeErrors(); }
    void hintsByKind_data();
    void hintsByKind();
    void visibleButtons();
    void enablingByState_data();
    void enablingByState();
    void buttonsAct();
    void buttonsTakeNoFocus();
    void confirmDelete_data();
    void confirmDelete();
    void deleteWithoutQuestion();
    void noClickAfterAnError();
    void noClickAfterARefusal();
};

void DBNavigatorTest::hintsByKind_data()
{
    QTest::addColumn<Button>("kind");
    QTest::addColumn<QString>("hint");
    QTest::newRow("first") << DBNavigator::First << "Primeiro";
    QTest::newRow("prior") << DBNavigator::Prior << "Anterior";
    QTest::newRow("next") << DBNavigator::Next << "Próximo";
    QTest::newRow("last") << DBNavigator::Last << "Último";
    QTest::newRow("insert") << DBNavigator::Insert << "Insere";
    QTest::newRow("delete") << DBNavigator::Delete << "Apaga";
    QTest::newRow("edit") << DBNavigator::Edit << "Edita";
    QTest::newRow("post") << DBNavigator::Post << "Confirma";
    QTest::newRow("cancel") << DBNavigator::Cancel << "Cancela";
}

// Showing only this kind and Cancel moves the button from its usual place: Delete, sixth of nine,
// becomes the first. A hint chosen by position would then read "Primeiro" instead of "Apaga".
void DBNavigatorTest::hintsByKind()
{
    QFETCH(Button, kind);
    QFETCH(QString, hint);
    Bound bound;
    // The hint goes with the kind, wherever the button stands.
    bound.navigator->setVisibleButtons(kind | DBNavigator::Cancel);
    QCOMPARE(toolTipShownOver(bound.navigator->button(kind)), hint);
    QVERIFY(!bound.navigator->button(kind)->icon().isNull());
}

void DBNavigatorTest::visibleButtons()
{
    Bound bound;
    QCOMPARE(bound.navigator->visibleButtons(), moves | changes | DBNavigator::Post | DBNavigator::Cancel);
    const Buttons chosen = DBNavigator::Delete | DBNavigator::Edit | DBNavigator::Post | DBNavigator::Cancel;
    bound.navigator->setVisibleButtons(chosen);
    // Starts below zero because the first visible button may stand at x = 0. Each later one must
    // lie further right, so hidden buttons do not upset the order.
    int left = -1;
    for (const Button kind : everyButton) {
        QAbstractButton* button = bound.navigator->button(kind);
        QCOMPARE(button->isVisible(), chosen.testFlag(kind));
        if (button->isVisible()) {
            QVERIFY(button->x() > left);
            left = button->x();
        }
    }
}

// Each situation is a word that enablingByState() turns into table calls. An open edit or
// insertion swaps Edit for Post and Cancel, and an empty table keeps Insert and Edit but has
// nothing to delete or move to.
void DBNavigatorTest::enablingByState_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<Buttons>("enabled");
    const Buttons post = DBNavigator::Post | DBNavigator::Cancel;
    QTest::newRow("on the first record") << "first" << (DBNavigator::Next | DBNavigator::Last | changes);
    QTest::newRow("in the middle") << "middle" << (moves | changes);
    QTest::newRow("at the end") << "end" << (DBNavigator::First | DBNavigator::Prior | changes);
    QTest::newRow("editing") << "editing" << (moves | DBNavigator::Insert | DBNavigator::Delete | post);
    QTest::newRow("inserting") << "inserting" << (moves | DBNavigator::Insert | DBNavigator::Delete | post);
    QTest::newRow("empty") << "empty" << (DBNavigator::Insert | DBNavigator::Edit);
    QTest::newRow("read-only") << "read-only" << moves;
    QTest::newRow("closed") << "closed" << Buttons();
}

void DBNavigatorTest::enablingByState()
{
    QFETCH(QString, situation);
    QFETCH(Buttons, enabled);
    Bound bound;
    dataset::Table& books = bound.data.books;
    if (situation == QLatin1String("middle")) {
        // Two steps reach the third of four books, clear of both ends.
        books.next();
        books.next();
    } else if (situation == QLatin1String("end")) {
        // Unlike stepping onto the last record, last() puts the table at its end at once, so Next
        // and Last go off.
        books.last();
    } else if (situation == QLatin1String("editing")) {
        // Leaving the first record enables First and Prior, so the expected set can hold all four
        // moves.
        books.next();
        books.edit();
    } else if (situation == QLatin1String("inserting")) {
        books.next();
        books.insert();
    } else if (situation == QLatin1String("empty")) {
        while (!books.isEmpty())
            books.remove();
    } else if (situation == QLatin1String("read-only")) {
        // The table is closed while read-only is set and then opened again. The step after that
        // leaves the first record, so that all four moves are expected.
        books.close();
        books.setReadOnly(true);
        books.open();
        books.next();
    } else if (situation == QLatin1String("closed")) {
        books.close();
    }
    QCOMPARE(bound.enabled(), enabled);
}

// Presses every button but Delete, which has its own tests, and checks the table after the steps.
// The reported clicks must match the presses in number and order.
void DBNavigatorTest::buttonsAct()
{
    Bound bound;
    bound.press(DBNavigator::Last);
    QCOMPARE(bound.data.title(), QStringLiteral("O Cortiço"));
    bound.press(DBNavigator::Prior);
    QCOMPARE(bound.data.title(), QStringLiteral("Memórias Póstumas"));
    bound.press(DBNavigator::First);
    bound.press(DBNavigator::Next);
    QCOMPARE(bound.data.title(), QStringLiteral("Iracema"));
    bound.press(DBNavigator::Edit);
    QCOMPARE(bound.data.books.state(), dataset::Table::State::Edit);
    // The value is set between Edit and Post, so finding it afterwards shows that Post kept the
    // change.
    bound.data.books.field(QStringLiteral("Shelf")).setValue(QStringLiteral("Z-9"));
    bound.press(DBNavigator::Post);
    QCOMPARE(bound.data.text("Shelf"), QStringLiteral("Z-9"));
    bound.press(DBNavigator::Insert);
    QCOMPARE(bound.data.books.state(), dataset::Table::State::Insert);
    bound.press(DBNavigator::Cancel);
    QCOMPARE(bound.data.books.state(), dataset::Table::State::Browse);
    QCOMPARE(bound.clicked(), (QList<Button>{DBNavigator::Last, DBNavigator::Prior, DBNavigator::First,
                                             DBNavigator::Next, DBNavigator::Edit, DBNavigator::Post,
                                             DBNavigator::Insert, DBNavigator::Cancel}));
    // Stepping onto the last record is not yet the end; one more Next finds it.
    bound.press(DBNavigator::Next);
    bound.press(DBNavigator::Next);
    // Cancelling the insertion returned the cursor to Iracema, second of four, so two steps reach
    // the fourth book.
    QCOMPARE(bound.data.title(), QStringLiteral("O Cortiço"));
    QVERIFY(bound.navigator->button(DBNavigator::Next)->isEnabled());
    bound.press(DBNavigator::Next);
    QVERIFY(!bound.navigator->button(DBNavigator::Next)->isEnabled());
    QVERIFY(!bound.navigator->button(DBNavigator::Last)->isEnabled());
}

// The user's place in an edit must survive a press. The bar and its buttons have separate focus
// policies, so each is checked besides the real focus.
void DBNavigatorTest::buttonsTakeNoFocus()
{
    Bound bound;
    auto* edit = bound.window.add<QLineEdit>(60);
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    bound.press(DBNavigator::Next);
    QVERIFY(edit->hasFocus());
    QCOMPARE(bound.navigator->focusPolicy(), Qt::NoFocus);
    for (const Button kind : everyButton)
        QCOMPARE(bound.navigator->button(kind)->focusPolicy(), Qt::NoFocus);
}

// Enum values travel as ints and are cast back in the test; a 0 fills the column that an answer
// does not use. Of the four ways out of the box only OK deletes.
void DBNavigatorTest::confirmDelete_data()
{
    using Answer = testsupport::BoxAnswerer::Answer;
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("deletes");
    QTest::newRow("OK") << int(Answer::Kind::Button) << int(QMessageBox::Ok) << 0 << true;
    QTest::newRow("Cancel") << int(Answer::Kind::Button) << int(QMessageBox::Cancel) << 0 << false;
    QTest::newRow("Escape") << int(Answer::Kind::Key) << 0 << int(Qt::Key_Escape) << false;
    QTest::newRow("close box") << int(Answer::Kind::CloseBox) << 0 << 0 << false;
}

void DBNavigatorTest::confirmDelete()
{
    QFETCH(int, kind);
    QFETCH(int, button);
    QFETCH(int, key);
    QFETCH(bool, deletes);
    Bound bound;
    testsupport::BoxAnswerer boxes;
    // The answer is queued before the press, because the question comes up while the click is
    // still being handled.
    boxes.answer({testsupport::BoxAnswerer::Answer::Kind(kind), QMessageBox::StandardButton(button), key});
    // Confirmation is on by default: nothing in this test has switched it on.
    QVERIFY(bound.navigator->confirmDelete());
    bound.press(DBNavigator::Delete);
    const QList<testsupport::BoxAnswerer::SeenBox> seen = boxes.takeSeen();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QStringLiteral("Confirm"));
    QCOMPARE(seen[0].text, QStringLiteral("Delete record?"));
    QCOMPARE(seen[0].icon, QMessageBox::Question);
    QCOMPARE(seen[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(bound.data.books.recordCount(), deletes ? 3 : 4);
    // The deleted book was the first, so the cursor passes to the one that followed it.
    QCOMPARE(bound.data.title(), deletes ? QStringLiteral("Iracema") : QStringLiteral("Dom Casmurro"));
    // The window hears of the click whichever the answer.
    QCOMPARE(bound.clicked(), QList<Button>{DBNavigator::Delete});
}

void DBNavigatorTest::deleteWithoutQuestion()
{
    Bound bound;
    // No answer is queued; the helper is here to record a box, should one appear.
    testsupport::BoxAnswerer boxes;
    bound.navigator->setConfirmDelete(false);
    bound.press(DBNavigator::Delete);
    QVERIFY(boxes.takeSeen().isEmpty());
    QCOMPARE(bound.data.books.recordCount(), 3);
    QCOMPARE(bound.clicked(), QList<Button>{DBNavigator::Delete});
}

// A post that fails with an error must be reported once, give no click and leave the edit open, so
// that the user can correct the value or cancel.
void DBNavigatorTest::noClickAfterAnError()
{
    Bound bound;
    bound.data.books.setBeforePost([](dataset::Table&) { throw dataset::DatabaseError(QStringLiteral("Key violation")); });
    bound.press(DBNavigator::Edit);
    bound.data.books.field(QStringLiteral("Shelf")).setValue(QStringLiteral("Z-9"));
    // Discards the click of Edit, so that the check below sees only what Post reports.
    bound.clicked();
    bound.press(DBNavigator::Post);
    QCOMPARE(testsupport::TestApplication::instance().takeErrors(), QStringList{QStringLiteral("Key violation")});
    QVERIFY(bound.clicked().isEmpty());
    QCOMPARE(bound.data.books.state(), dataset::Table::State::Edit);
    QVERIFY(bound.navigator->button(DBNavigator::Post)->isEnabled());
}

void DBNavigatorTest::noClickAfterARefusal()
{
    Bound bound;
    testsupport::BoxAnswerer boxes;
    // With the question off, only the hook can stop the deletion.
    bound.navigator->setConfirmDelete(false);
    // Abort refuses quietly: unlike the DatabaseError above it leaves no message, but it holds
    // back the click just the same.
    bound.data.books.setBeforeDelete([](dataset::Table&) { throw dataset::Abort(); });
    bound.press(DBNavigator::Delete);
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
    QVERIFY(bound.clicked().isEmpty());
    QCOMPARE(bound.data.books.recordCount(), 4);
}

TOMARIL_TEST_MAIN(DBNavigatorTest)
#include "tst_dbnavigator.moc"
