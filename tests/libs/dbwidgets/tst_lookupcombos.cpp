/*
 * Checks two lookup combos that share one book table and one style table, one storing the style's
 * name and the other its code. Each test builds a Combos, which binds both, and then shows a book,
 * opens a list, or sends keys and mouse events. Moving through a list moves the style table's
 * cursor at once, whereas the book's field is written only when a choice is accepted while the
 * book table is being edited. The tests therefore look at three things side by side: the stored
 * field, the text shown and the style table's current record.
 */
#include "Catalogue.h"

#include <TestApplication.h>

#include <dbwidgets/DBLookupComboBox.h>
#include <dbwidgets/LookupCombo.h>

#include <dataset/Field.h>

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using dbwidgets::DBLookupComboBox;
using dbwidgets::LookupCombo;
using dbwidgets::LookupComboBase;

namespace {

// The book's style by name (key = list field) and by code (key <> display).
struct Combos {
    // Declared before the window, so the tables outlive the combos that are bound to them.
    catalogue::Fixture data;
    catalogue::Window window;
    DBLookupComboBox* byName = window.add<DBLookupComboBox>(10);
    LookupCombo* byCode = window.add<LookupCombo>(50);
    QLineEdit* other = window.add<QLineEdit>(90);

    Combos()
    {
        byName->setDataSource(&data.bookSource);
        byName->setDataField(QStringLiteral("StyleName"));
        byName->setListSource(&data.styleSource);
        byName->setListField(QStringLiteral("Name"));
        byCode->setDataSource(&data.bookSource);
        byCode->setDataField(QStringLiteral("StyleCode"));
        byCode->setLookupSource(&data.styleSource);
        byCode->setLookupField(QStringLiteral("Code"));
        byCode->setLookupDisplay(QStringLiteral("Name"));
    }

    // The cast gives both branches a common pointer type, which the conditional operator could not
    // find between the two combo classes.
    LookupComboBase* combo(bool code) const { return code ? static_cast<LookupComboBase*>(byCode) : byName; }
    // A book shown with the style table moved elsewhere, so that a move shows.
    void show(const QString& title)
    {
        // The order matters: showing a book can move the style table, so Ensaio is set after this
        // move and before the one under test. A different style afterwards then comes from the
        // book asked for.
        data.books.last();
        data.goToStyle(QStringLiteral("Ensaio"));
        data.goToBook(title);
    }
};

bool listOpen(const LookupComboBase* combo)
{
    return combo->view()->isVisible();
}

void open(LookupComboBase* combo)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F4);
    QVERIFY(listOpen(combo));
}

int currentRow(const LookupComboBase* combo)
{
    return combo->view()->currentIndex().row();
}

QStringList listed(const LookupComboBase* combo)
{
    // Reads the entries from the combo itself, so the list need not be open.
    QStringList texts;
    for (int row = 0; row < combo->count(); ++row)
        texts << combo->itemText(row);
    return texts;
}

// Whether the combo took the key for itself or left it to its window.
bool takes(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // A key the combo ignores is passed on to its parents, so the answer is false only if none of
    // them takes it either.
    QApplication::sendEvent(widget, &press);
    return press.isAccepted();
}

} // namespace

class LookupCombosTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { testsupport::TestApplication::instance().takeErrors(); }
    // Errors do not fail a test by themselves; they are collected, so each test and data row has
    // to end with this check.
    void cleanup() { QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty()); }
    void showsTheStoredValue_data();
    void showsTheStoredValue();
    void keyTextsCompareExactly_data();
    void keyTextsCompareExactly();
    void showingSettlesTheListTable();
    void followsTheListTableOpeningAndClosing();
    void listShowsTheTableInItsOrder_data();
    void listShowsTheTableInItsOrder();
    void listWorksOnTheTableCursor();
    void typingSearchesTheList();
    void choiceWritesOnlyWhileEditing_data();
    void choiceWritesOnlyWhileEditing();
    void acceptingKeys_data();
    void acceptingKeys();
    void mouseChoosesToo();
    void enterInTheClosedBox();
    void upAndDownStepAndPick();
    void escapeInTheClosedBox_data();
    void escapeInTheClosedBox();
    void refusesAKeyTooLongForTheField();
    void listCanWidenToItsLongestEntry_data();
    void listCanWidenToItsLongestEntry();
};

void LookupCombosTest::showsTheStoredValue_data()
{
    QTest::addColumn<bool>("code");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("styleAfter");
    QTest::newRow("name found") << false << "Dom Casmurro" << "Romance" << "Romance";
    // A value without a matching style shows nothing and leaves the style table where it was, on
    // Ensaio. The blank values below behave the same way.
    QTest::newRow("name unknown") << false << "Memórias Póstumas" << "" << "Ensaio";
    QTest::newRow("name blank") << false << "O Cortiço" << "" << "Ensaio";
    QTest::newRow("code found") << true << "Iracema" << "Humor" << "Humor";
    QTest::newRow("code unknown") << true << "Memórias Póstumas" << "" << "Ensaio";
    QTest::newRow("code blank") << true << "O Cortiço" << "" << "Ensaio";
}

void LookupCombosTest::showsTheStoredValue()
{
    QFETCH(bool, code);
    QFETCH(QString, book);
    QFETCH(QString, shown);
    QFETCH(QString, styleAfter);
    Combos combos;
    combos.show(book);
    QCOMPARE(combos.combo(code)->shownText(), shown);
    QCOMPARE(combos.data.styleName(), styleAfter);
}

void LookupCombosTest::keyTextsCompareExactly_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("shown");
    QTest::newRow("leading zero") << "O Cortiço" << "";
    QTest::newRow("letters") << "Iracema" << "";
}

void LookupCombosTest::keyTextsCompareExactly()
{
    QFETCH(QString, book);
    QFETCH(QString, shown);
    Combos combos;
    // Unbound so that its own lookup cannot move the shared style table and blur the result.
    combos.byName->setDataSource(nullptr);
    // Makes Shelf the key, so only a text equal to a style's code finds a style. The books in the
    // rows must show nothing, while the exact "7" set below finds Humor.
    combos.byCode->setDataField(QStringLiteral("Shelf"));
    combos.show(book);
    QCOMPARE(combos.byCode->shownText(), shown);
    QCOMPARE(combos.data.styleName(), QStringLiteral("Ensaio"));
    combos.data.books.edit();
    combos.data.books.field(QStringLiteral("Shelf")).setValue(QStringLiteral("7"));
    // No post() is needed: the change of the field alone updates the text and moves the style
    // table.
    QCOMPARE(combos.byCode->shownText(), QStringLiteral("Humor"));
    QCOMPARE(combos.data.styleName(), QStringLiteral("Humor"));
}

void LookupCombosTest::showingSettlesTheListTable()
{
    Combos combos;
    combos.data.goToStyle(QStringLiteral("Poesia"));
    combos.data.styles.edit();
    combos.data.styles.field(QStringLiteral("Name")).setValue(QStringLiteral("Poesia Lírica"));
    // The next book needs another style, so the lookup has to move the style table while its
    // record is still being edited.
    combos.data.books.next();
    QCOMPARE(combos.data.styles.state(), dataset::Table::State::Browse);
    QCOMPARE(combos.byCode->shownText(), QStringLiteral("Humor"));
    // Finding the new name proves that the pending edit was posted and not cancelled.
    QVERIFY(combos.data.styles.locate(QStringLiteral("Name"), QStringLiteral("Poesia Lírica")));
    // Starting an edit of the list table is left alone.
    combos.data.styles.edit();
    QCOMPARE(combos.data.styles.state(), dataset::Table::State::Edit);
}

void LookupCombosTest::followsTheListTableOpeningAndClosing()
{
    Combos combos;
    QCOMPARE(combos.byName->shownText(), QStringLiteral("Romance"));
    combos.data.styles.close();
    QCOMPARE(combos.byName->shownText(), QString());
    QCOMPARE(combos.byCode->shownText(), QString());
    // The books are reopened while there is no style table to look in. Opening that table later
    // has to bring the texts back without any move among the books.
    combos.data.books.close();
    combos.data.books.open();
    combos.data.styles.open();
    QCOMPARE(combos.byName->shownText(), QStringLiteral("Romance"));
    QCOMPARE(combos.byCode->shownText(), QStringLiteral("Romance"));
}

void LookupCombosTest::listShowsTheTableInItsOrder_data()
{
    QTest::addColumn<bool>("code");
    QTest::addColumn<int>("rows");
    // The two combos show a different number of rows by default.
    QTest::newRow("by name") << false << 7;
    QTest::newRow("by code") << true << 8;
}

void LookupCombosTest::listShowsTheTableInItsOrder()
{
    QFETCH(bool, code);
    QFETCH(int, rows);
    Combos combos;
    LookupComboBase* combo = combos.combo(code);
    QCOMPARE(combo->dropDownCount(), rows);
    open(combo);
    // Whole-number division gives the count of full rows in view, so a few spare pixels do not
    // matter.
    QCOMPARE(combo->view()->viewport()->height() / combo->view()->sizeHintForRow(0), rows);
    combo->hidePopup();
    QCOMPARE(listed(combo), catalogue::styleNamesInOrder());
    // Switching the index reorders the entries without binding the combo again. After switching
    // back, the list must still open on the book's style.
    combos.data.styles.setIndexName(QStringLiteral("iCode"));
    QCOMPARE(listed(combo), catalogue::styleNames());
    combos.data.styles.setIndexName(QStringLiteral("iName"));
    open(combo);
    QCOMPARE(currentRow(combo), catalogue::styleNamesInOrder().indexOf(QStringLiteral("Romance")));
}

void LookupCombosTest::listWorksOnTheTableCursor()
{
    Combos combos;
    combos.show(QStringLiteral("Dom Casmurro"));
    open(combos.byCode);
    QCOMPARE(combos.data.styleName(), QStringLiteral("Romance"));
    // Romance is followed by Sátira in name order. The table moves with the highlighted row,
    // before anything is accepted.
    QTest::keyClick(combos.byCode->view(), Qt::Key_Down);
    QCOMPARE(combos.data.styleName(), QStringLiteral("Sátira"));
    QTest::keyClick(combos.byCode->view(), Qt::Key_Escape);
    QVERIFY(!listOpen(combos.byCode));
    // Dismissed: the key and what is shown stay, the table stays where the list left it.
    QCOMPARE(combos.data.text("StyleCode"), QStringLiteral("1"));
    QCOMPARE(combos.byCode->shownText(), QStringLiteral("Romance"));
    QCOMPARE(combos.data.styleName(), QStringLiteral("Sátira"));
    // With an empty key the list opens on the first record.
    combos.show(QStringLiteral("O Cortiço"));
    open(combos.byCode);
    QCOMPARE(currentRow(combos.byCode), 0);
    QCOMPARE(combos.data.styleName(), QStringLiteral("Conto"));
    QTest::keyClick(combos.byCode->view(), Qt::Key_End);
    QCOMPARE(combos.data.styleName(), QStringLiteral("Terror"));
}

void LookupCombosTest::typingSearchesTheList()
{
    Combos combos;
    combos.byCode->setFocus();
    // Sent to the closed box: one key opens the list and goes to the first match. The code stays
    // 1, since searching is not yet a choice.
    QTest::keyClick(combos.byCode, Qt::Key_P, Qt::NoModifier);
    QVERIFY(listOpen(combos.byCode));
    QCOMPARE(combos.byCode->view()->currentIndex().data().toString(), QStringLiteral("Poesia"));
    QCOMPARE(combos.data.styleName(), QStringLiteral("Poesia"));
    QCOMPARE(combos.data.text("StyleCode"), QStringLiteral("1"));
}

void LookupCombosTest::choiceWritesOnlyWhileEditing_data()
{
    QTest::addColumn<bool>("code");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    // The choice in the test is row 1, Drama, which is stored as its name by one combo and as code
    // 4 by the other.
    QTest::newRow("by name") << false << "StyleName" << "Romance" << "Drama";
    QTest::newRow("by code") << true << "StyleCode" << "1" << "4";
}

void LookupCombosTest::choiceWritesOnlyWhileEditing()
{
    QFETCH(bool, code);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    Combos combos;
    LookupComboBase* combo = combos.combo(code);
    // Used twice, so that the same steps run once while browsing and once while editing.
    const auto choose = [&] {
        open(combo);
        combo->view()->setCurrentIndex(combo->model()->index(1, 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QVERIFY(!listOpen(combo));
    };
    // While browsing, the choice still moves the style table to Drama, but the field and the box
    // keep Romance and the book table is not put into edit state.
    choose();
    QCOMPARE(combos.data.books.field(field).asString(), stored);
    QCOMPARE(combo->shownText(), QStringLiteral("Romance"));
    QCOMPARE(combos.data.styleName(), QStringLiteral("Drama"));
    QCOMPARE(combos.data.books.state(), dataset::Table::State::Browse);

    combos.data.books.edit();
    choose();
    QCOMPARE(combos.data.books.field(field).asString(), chosen);
    QCOMPARE(combo->shownText(), QStringLiteral("Drama"));
    QCOMPARE(combos.data.styleName(), QStringLiteral("Drama"));
    QVERIFY(combo->hasFocus());
    // Each combo writes its own field only.
    QCOMPARE(combos.data.text(code ? "StyleName" : "StyleCode"), code ? QStringLiteral("Romance") : QStringLiteral("1"));
}

void LookupCombosTest::acceptingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // The keypad key has a code of its own and arrives with the keypad modifier, so it is a case
    // apart from Return.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << int(Qt::AltModifier);
}

void LookupCombosTest::acceptingKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Combos combos;
    // This book has no style code, so the list opens on its first row, Conto. One step down is
    // Drama, whose code is 4.
    combos.data.goToBook(QStringLiteral("O Cortiço"));
    combos.data.books.edit();
    open(combos.byCode);
    QTest::keyClick(combos.byCode->view(), Qt::Key_Down);
    // With Alt the arrow keys have to close the list and accept the row instead of moving on; a
    // further step would store another code than 4.
    QTest::keyClick(combos.byCode->view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!listOpen(combos.byCode));
    QCOMPARE(combos.data.text("StyleCode"), QStringLiteral("4"));
    QCOMPARE(combos.byCode->shownText(), QStringLiteral("Drama"));
    QVERIFY(combos.byCode->hasFocus());
}

void LookupCombosTest::mouseChoosesToo()
{
    Combos combos;
    combos.data.books.edit();
    open(combos.byCode);
    QAbstractItemView* view = combos.byCode->view();
    // visualRect() is only of use for a row in view, so the row is brought there before its
    // position is worked out.
    view->scrollTo(view->model()->index(2, 0));
    QWidget* viewport = view->viewport();
    const QPoint ensaio(10, view->visualRect(view->model()->index(2, 0)).center().y());
    // Hovering already moves the highlighted row and the table with it; the click below only
    // accepts it.
    QTest::mouseMove(viewport, ensaio);
    QCOMPARE(combos.data.styleName(), QStringLiteral("Ensaio"));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, ensaio);
    QVERIFY(!listOpen(combos.byCode));
    QCOMPARE(combos.data.text("StyleCode"), QStringLiteral("5"));
}

void LookupCombosTest::enterInTheClosedBox()
{
    Combos combos;
    // In edit state a key press that picked something would be written, so the unchanged fields at
    // the end mean something.
    combos.data.books.edit();
    // The code combo leaves Enter to the window's own key handling, the name combo keeps it.
    combos.byCode->setFocus();
    QVERIFY(!takes(combos.byCode, Qt::Key_Return));
    combos.byName->setFocus();
    QVERIFY(takes(combos.byName, Qt::Key_Return));
    QVERIFY(!listOpen(combos.byName) && !listOpen(combos.byCode));
    QCOMPARE(combos.data.text("StyleName"), QStringLiteral("Romance"));
    QCOMPARE(combos.data.text("StyleCode"), QStringLiteral("1"));
}

void LookupCombosTest::upAndDownStepAndPick()
{
    Combos combos;
    combos.data.goToBook(QStringLiteral("Iracema"));
    combos.byCode->setFocus();
    // Browsing: the table steps, nothing is written.
    QTest::keyClick(combos.byCode, Qt::Key_Down);
    QCOMPARE(combos.data.styleName(), QStringLiteral("Lenda"));
    QCOMPARE(combos.data.text("StyleCode"), QStringLiteral("7"));
    combos.data.books.edit();
    // Gives Lenda again: the step starts from the book's stored code 7, not from the record where
    // the step taken while browsing had left the table.
    QTest::keyClick(combos.byCode, Qt::Key_Down);
    QCOMPARE(combos.data.text("StyleCode"), QStringLiteral("8"));
    QCOMPARE(combos.byCode->shownText(), QStringLiteral("Lenda"));
    // Two steps from Lenda, 8, over Humor, 7, to Fábula, 6; each is written at once, without
    // opening the list.
    QTest::keyClick(combos.byCode, Qt::Key_Up);
    QTest::keyClick(combos.byCode, Qt::Key_Up);
    QCOMPARE(combos.data.text("StyleCode"), QStringLiteral("6"));
    QCOMPARE(combos.byCode->shownText(), QStringLiteral("Fábula"));
    QVERIFY(!listOpen(combos.byCode));
    // From an empty box the first record.
    combos.data.books.post();
    combos.data.goToBook(QStringLiteral("O Cortiço"));
    combos.data.books.edit();
    QTest::keyClick(combos.byCode, Qt::Key_Down);
    QCOMPARE(combos.data.text("StyleCode"), QStringLiteral("3"));
    QCOMPARE(combos.byCode->shownText(), QStringLiteral("Conto"));
}

void LookupCombosTest::escapeInTheClosedBox_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("while editing") << true;
    QTest::newRow("while browsing") << false;
}

void LookupCombosTest::escapeInTheClosedBox()
{
    QFETCH(bool, editing);
    Combos combos;
    if (editing)
        combos.data.books.edit();
    combos.byCode->setFocus();
    // While editing, Escape is taken by the combo and empties the field. While browsing it is left
    // to the window, and the field and the text stay, so both expectations follow the same flag.
    QCOMPARE(takes(combos.byCode, Qt::Key_Escape), editing);
    QCOMPARE(combos.data.books.field(QStringLiteral("StyleCode")).isNull(), editing);
    QCOMPARE(combos.byCode->shownText(), editing ? QString() : QStringLiteral("Romance"));
    QCOMPARE(combos.data.text("StyleName"), QStringLiteral("Romance"));
    // The name combo has no such rule.
    combos.byName->setFocus();
    QVERIFY(!takes(combos.byName, Qt::Key_Escape));
    QCOMPARE(combos.data.text("StyleName"), QStringLiteral("Romance"));
}

void LookupCombosTest::refusesAKeyTooLongForTheField()
{
    Combos combos;
    QSignalSpy refused(combos.byCode, &LookupCombo::pickRefused);
    combos.data.books.edit();
    open(combos.byCode);
    // Row 9 is Sátira with the code 10, which does not fit into the StyleCode field.
    combos.byCode->view()->setCurrentIndex(combos.byCode->model()->index(9, 0));
    QCOMPARE(combos.data.styleName(), QStringLiteral("Sátira"));
    QTest::keyClick(combos.byCode->view(), Qt::Key_Return);
    // The refusal is announced once with the key in question. Field, text and modified state stay
    // as they were, although the table itself has moved to Sátira.
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.front().front().toString(), QStringLiteral("10"));
    QCOMPARE(combos.data.text("StyleCode"), QStringLiteral("1"));
    QCOMPARE(combos.byCode->shownText(), QStringLiteral("Romance"));
    QVERIFY(!combos.data.books.modified());
    // A key that fits is taken.
    QTest::keyClick(combos.byCode, Qt::Key_Up);
    QCOMPARE(combos.data.text("StyleCode"), QStringLiteral("2"));
    QCOMPARE(combos.byCode->shownText(), QStringLiteral("Poesia"));
    QCOMPARE(refused.size(), 1);
}

void LookupCombosTest::listCanWidenToItsLongestEntry_data()
{
    QTest::addColumn<bool>("code");
    QTest::addColumn<bool>("fits");
    QTest::newRow("by name, as wide as the box") << false << false;
    QTest::newRow("by name, widened") << false << true;
    QTest::newRow("by code, widened") << true << true;
}

// A box of 81 pixels and a style name longer than that: the closed box keeps
// its width, the list shows the whole name only where asked to.
void LookupCombosTest::listCanWidenToItsLongestEntry()
{
    QFETCH(bool, code);
    QFETCH(bool, fits);
    Combos combos;
    // The long name is added to the style table itself, so the lists have to pick up a record
    // added after they were bound.
    combos.data.styles.insert();
    combos.data.styles.field(QStringLiteral("Name")).setValue(QStringLiteral("Ficção Científica"));
    combos.data.styles.post();
    LookupComboBase* combo = combos.combo(code);
    combo->resize(81, 21);
    combo->setListFitsEntries(fits);

    open(combo);
    QAbstractItemView* list = combo->view();
    const int row = int(listed(combo).indexOf(QStringLiteral("Ficção Científica")));
    QVERIFY(row >= 0);
    const int longest = list->fontMetrics().horizontalAdvance(QStringLiteral("Ficção Científica"));
    // Without this the test would prove nothing: a name that fits into 81 pixels would be shown
    // whole even in a list that is not widened.
    QVERIFY(longest > 81);
    // One comparison serves both cases: the whole name fits exactly when widening was asked for.
    QCOMPARE(list->viewport()->width() >= longest, fits);
    // The width hint covers a whole entry and not just its letters, so a widened list must reach
    // that as well; the other rows are let through.
    QVERIFY(list->viewport()->width() >= list->sizeHintForColumn(combo->modelColumn()) || !fits);
    if (!fits)
        QCOMPARE(list->window()->width(), 81);
    // Checked with the list open and again after closing, as widening the list must not carry over
    // to the box.
    QCOMPARE(combo->width(), 81);
    combo->hidePopup();
    QCOMPARE(combo->width(), 81);
}

TOMARIL_TEST_MAIN(LookupCombosTest)
#include "tst_lookupcombos.moc"
