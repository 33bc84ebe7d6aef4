/*
 * Drives the loan window through its navigator, combos and edits, then compares the shared tables
 * of DataModulo, the stored files and the message boxes with what a loan should leave. While open,
 * the window narrows the loan and book tables to what is not on loan, so the tests read the files
 * to see stored loans. A test opens the window with open(), starts a loan with Insert and ends it
 * with Post, Cancel or by closing. An answer to a message box must be queued before the action
 * that raises it, since that action waits for the box.
 */
#include "LoanFixture.h"
#include "RecordWindowChecks.h"
#include "RecordWindowFixture.h"

#include <BoxAnswerer.h>

#include <records/Retirada.h>

#include <dataset/Errors.h>
#include <dataset/Table.h>
#include <dbwidgets/DBEdit.h>
#include <dbwidgets/DBNavigator.h>
#include <dbwidgets/IniFile.h>
#include <dbwidgets/LookupCombo.h>

#include <QAbstractItemView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

using dbwidgets::DBNavigator;
using dbwidgets::LookupCombo;
using recordwindows::Fixture;
using State = dataset::Table::State;

namespace {

// Expected after Insert, Post or Cancel when no free book remains.
const QString noBookLeft = QStringLiteral("Não existem livros para serem retirados.");

// The title at the book table's current record. It tells where that shared cursor stands, not
// which book the loan holds.
QString title()
{
    return DataModulo->LivroTtulo.asString();
}

// The books marked as on loan, as if lent elsewhere.
void markLent(std::initializer_list<int> codes)
{
    // Moves the book table's cursor to the last code given. With the window open a book leaves the
    // filtered view once posted, so a code already lent can't be located again. A failing QVERIFY
    // ends this helper but not the test that called it.
    for (const int code : codes) {
        QVERIFY(DataModulo->Livro.locate(QStringLiteral("Codigo"), code));
        DataModulo->Livro.edit();
        DataModulo->LivroRetirada.setValue(true);
        DataModulo->Livro.post();
    }
}

void markEveryBookLent()
{
    // The codes of the three free books: Dom Casmurro 2, Iracema 3 and Angústia 4. The fourth book
    // is on loan from the start.
    markLent({2, 3, 4});
}

} // namespace

// One window per test, worked through the helpers below as a user would work it. The helpers that
// contain checks return void, as QVERIFY needs, and a failure in them doesn't stop the calling
// test.
class RetiradaTest : public recordwindows::RecordWindowTest {
    Q_OBJECT

public:
    RetiradaTest()
        : RecordWindowTest(true, loanfixture::addLoanRecords)
    {
    }

private Q_SLOTS:
    void cleanup();

    void frame();
    void controls_data();
    void controls();
    void labels_data();
    void labels();
    void enterKeyRule_data();
    void enterKeyRule();
    void enterInTheOpenListPicksAndStays();
    void showingNarrowsEveryViewThenOrdersByTitle();
    void showingSettlesPendingEdits();
    void recordingALoan();
    void twoLoansInARow();
    void insertWhileEnteringPostsTheFirstLoan();
    void cancelWritesNothing();
    void everyBookOnLoan();
    void lendingTheLastBook();
    void cancelWithNoBookAvailable();
    void failedPostSkipsTheCheck();
    void pickWhileBrowsingWritesNothing();
    void escapeClearsAndArrowsStep();
    void codeAboveFiveDigitsIsRefused_data();
    void codeAboveFiveDigitsIsRefused();
    void failureInTheBookkeepingUndoesTheLoan_data();
    void failureInTheBookkeepingUndoesTheLoan();
    void bookLentByAnotherCopyIsRefused();
    void closingHalfEnteredWritesNothing();
    void closingSettlesAnotherWindowsBookEdit();
    void placementKeptBetweenOpenings();

private:
    TRetiradaForm* open() { return m_fixture->open<TRetiradaForm>(); }
    static void press(TRetiradaForm* form, DBNavigator::Button kind);
    static void choose(LookupCombo* combo, const QString& entry);
    static void type(QLineEdit* edit, const QString& text);
    static void enterLoan(TRetiradaForm* form, const QString& book, const QString& borrower);
    static QString focused(const TRetiradaForm* form);
    // Read from the file and so untouched by the window's filters, one string per record. Entry 0
    // is the loan present from the start; the first new one is entry 1.
    QStringList loans() const { return m_fixture->folder.contents(QStringLiteral("Retirada.DB")); }
    // In file order: entry 1 is code 2, Dom Casmurro, and entry 2 is code 3, Iracema.
    QStringList books() const { return m_fixture->folder.contents(QStringLiteral("Livro.DB")); }
};

// Every test ends without an error shown, its teardown included.
void RetiradaTest::cleanup()
{
    // The comparison comes last because a failing QCOMPARE returns at once and would skip the base
    // cleanup. A test that provokes an error must take it itself, or it fails here.
    const QStringList errors = m_fixture->tearDown();
    RecordWindowTest::cleanup();
    QCOMPARE(errors, QStringList());
}

void RetiradaTest::press(TRetiradaForm* form, DBNavigator::Button kind)
{
    QAbstractButton* button = form->DBNavigator1->button(kind);
    // Without this, clicking a hidden or disabled button would do nothing and the test would fail
    // later with a less clear cause.
    QVERIFY(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Opens the combo's list, highlights the entry and accepts it with Enter.
void RetiradaTest::choose(LookupCombo* combo, const QString& entry)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F4);
    QVERIFY(combo->view()->isVisible());
    // findText gives -1 for an entry the window's filter has removed, such as a book already lent;
    // the entry's name is then put in the failure message.
    const int row = combo->findText(entry);
    QVERIFY2(row >= 0, qPrintable(entry));
    combo->view()->setCurrentIndex(combo->model()->index(row, 0));
    // Sent to the list and not to the combo: Enter on the combo with its list closed moves the
    // focus on instead of picking.
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QVERIFY(!combo->view()->isVisible());
}

void RetiradaTest::type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    // Typing has to begin at the first place, so that 010324 fills the date as 01/03/24 wherever
    // the focus change left the cursor.
    edit->home(false);
    QTest::keyClicks(edit, text);
}

// Insere, both picks, the dates 01/03/24 and 15/03/24 and the value 2,50.
void RetiradaTest::enterLoan(TRetiradaForm* form, const QString& book, const QString& borrower)
{
    // Insert must come first, since a pick made while browsing writes nothing. The loan is left
    // unposted: the caller chooses Post, Cancel or Insert. The book must be free, or its entry is
    // not in the list.
    press(form, DBNavigator::Insert);
    choose(form->RxDBLookupCombo1, book);
    choose(form->RxDBLookupCombo2, borrower);
    type(form->DBEdit1, QStringLiteral("010324"));
    type(form->DBEdit4, QStringLiteral("150324"));
    type(form->DBEdit3, QStringLiteral("2,50"));
}

QString RetiradaTest::focused(const TRetiradaForm* form)
{
    // focusWidget() gives the child that last took the focus within the form, so this works even
    // if the test's window is not the active one. Gives an empty string when there is none.
    return form->focusWidget() ? form->focusWidget()->objectName() : QString();
}

void RetiradaTest::frame()
{
    TRetiradaForm* form = open();
    recordwindows::checkFrame(form, QStringLiteral("RetiradaForm"), QStringLiteral("Retirada"), QSize(442, 145));
    // A failed check inside checkFrame returns from that function alone, so the test has to stop
    // itself.
    if (QTest::currentTestFailed())
        return;
    DBNavigator* navigator = form->DBNavigator1;
    QCOMPARE(navigator->parentWidget(), form);
    QCOMPARE(navigator->geometry(), QRect(0, 0, 442, 33));
    QCOMPARE(navigator->dataSource(), &DataModulo->dsRETIRADA);
    // The whole list is compared, so a further visible button would fail too.
    QCOMPARE(recordwindows::visibleButtons(navigator),
        (QStringList{"nbInsert=Insere", "nbPost=Confirma", "nbCancel=Cancela"}));
    // With no loan being entered there is nothing to confirm or cancel, so Insert alone is
    // enabled.
    QVERIFY(navigator->button(DBNavigator::Insert)->isEnabled());
    QVERIFY(!navigator->button(DBNavigator::Post)->isEnabled());
    QVERIFY(!navigator->button(DBNavigator::Cancel)->isEnabled());
    QCOMPARE(form->RxDBFilter1.text(), QStringLiteral("Retirada=false"));
    QCOMPARE(form->RxDBFilter2.text(), QStringLiteral("Retirada<>True"));
    QVERIFY(form->RxDBFilter1.active() && form->RxDBFilter2.active());
}

void RetiradaTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // The field of the loan table that the control edits.
    QTest::addColumn<QString>("field");
    QTest::newRow("Livro") << "RxDBLookupCombo1" << QRect(38, 40, 203, 21) << "Clivro";
    QTest::newRow("Cliente") << "RxDBLookupCombo2" << QRect(38, 64, 203, 21) << "CCliente";
    QTest::newRow("Data Retirada") << "DBEdit1" << QRect(80, 94, 64, 21) << "DataRetirada";
    QTest::newRow("Data Entrega") << "DBEdit4" << QRect(224, 96, 65, 21) << "DataEntrega";
    QTest::newRow("Valor") << "DBEdit3" << QRect(80, 118, 64, 21) << "Valor";
}

void RetiradaTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, field);
    TRetiradaForm* form = open();
    recordwindows::checkPlaced(form, name, geometry);
    if (QTest::currentTestFailed())
        return;
    auto* control = form->findChild<QWidget*>(name);
    QVERIFY(control->isEnabled());
    // An edit has nothing more to check and ends the test here. Whatever is not a DBEdit has to be
    // a LookupCombo.
    if (auto* edit = qobject_cast<dbwidgets::DBEdit*>(control)) {
        QCOMPARE(edit->dataSource(), &DataModulo->dsRETIRADA);
        QCOMPARE(edit->dataField(), field);
        return;
    }
    auto* combo = qobject_cast<LookupCombo*>(control);
    QVERIFY(combo);
    QCOMPARE(combo->dataSource(), &DataModulo->dsRETIRADA);
    QCOMPARE(combo->dataField(), field);
    QCOMPARE(combo->dropDownCount(), 8);
    // Picks the expected lookup: books are listed by title and give their Codigo, borrowers are
    // listed by name and give their Ccodigo.
    const bool book = combo == form->RxDBLookupCombo1;
    QCOMPARE(combo->lookupSource(), book ? &DataModulo->dsLIVRO : &DataModulo->DS_Cliente);
    QCOMPARE(combo->lookupField(), book ? QStringLiteral("Codigo") : QStringLiteral("Ccodigo"));
    QCOMPARE(combo->lookupDisplay(), book ? QStringLiteral("Título") : QStringLiteral("Nome"));
}

void RetiradaTest::labels_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("Livro") << "Livro" << QPoint(6, 47);
    // This label starts one pixel left of the window's edge.
    QTest::newRow("Cliente") << "Cliente" << QPoint(-1, 70);
    QTest::newRow("Data Retirada") << "Data Retirada" << QPoint(8, 100);
    QTest::newRow("Data Entrega") << "Data Entrega" << QPoint(154, 100);
    QTest::newRow("Valor") << "Valor" << QPoint(48, 121);
}

void RetiradaTest::labels()
{
    QFETCH(QString, caption);
    QFETCH(QPoint, position);
    TRetiradaForm* form = open();
    const QList<QLabel*> all = form->findChildren<QLabel*>();
    // The exact count makes an added or missing label fail, which the search by caption alone
    // would not show for an added one.
    QCOMPARE(all.size(), 5);
    const auto found = std::find_if(all.begin(), all.end(), [&](const QLabel* l) { return l->text() == caption; });
    QVERIFY(found != all.end());
    QCOMPARE((*found)->pos(), position);
    // At least as wide as its size hint, so the caption is not cut off.
    QVERIFY((*found)->width() >= (*found)->sizeHint().width());
}

void RetiradaTest::enterKeyRule_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The rows form a ring: book, borrower, loan date, due date, value and back to the book.
    // DBEdit4 comes before DBEdit3 in it.
    QTest::newRow("book to borrower") << "RxDBLookupCombo1"
                                      << "RxDBLookupCombo2";
    QTest::newRow("borrower to loan date") << "RxDBLookupCombo2"
                                           << "DBEdit1";
    QTest::newRow("loan date to due date") << "DBEdit1"
                                           << "DBEdit4";
    QTest::newRow("due date to value") << "DBEdit4"
                                       << "DBEdit3";
    QTest::newRow("value back to the book, past the navigator") << "DBEdit3"
                                                                << "RxDBLookupCombo1";
}

void RetiradaTest::enterKeyRule()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    TRetiradaForm* form = open();
    // Done while entering a loan, because a pick while browsing would write nothing and the check
    // on modified() below would prove little.
    press(form, DBNavigator::Insert);
    auto* input = form->findChild<QWidget*>(from);
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(focused(form), to);
    // Swallowed: no list opened, nothing picked or written.
    QVERIFY(!form->RxDBLookupCombo1->view()->isVisible() && !form->RxDBLookupCombo2->view()->isVisible());
    QVERIFY(!DataModulo->Retirada.modified());
    QCOMPARE(DataModulo->Retirada.state(), State::Insert);
}

void RetiradaTest::enterInTheOpenListPicksAndStays()
{
    TRetiradaForm* form = open();
    press(form, DBNavigator::Insert);
    choose(form->RxDBLookupCombo2, QStringLiteral("Ana Souza"));
    // The focus stays, unlike Enter on a closed combo, which would have gone on to DBEdit1.
    QCOMPARE(focused(form), QStringLiteral("RxDBLookupCombo2"));
    QCOMPARE(DataModulo->RetiradaCCliente.asString(), QStringLiteral("2"));
    // The pick also moves the borrower table to the chosen record.
    QCOMPARE(DataModulo->ClienteNome.asString(), QStringLiteral("Ana Souza"));
    QCOMPARE(form->RxDBLookupCombo2->shownText(), QStringLiteral("Ana Souza"));
}

// The first book not on loan in the order the book table had (by code here),
// then the title order for every window.
void RetiradaTest::showingNarrowsEveryViewThenOrdersByTitle()
{
    // Starting in code order keeps the two steps apart: which book is chosen first, and which
    // order is set afterwards.
    DataModulo->Livro.setIndexName(QStringLiteral("icodigo"));
    QCOMPARE(DataModulo->Retirada.recordCount(), 1);
    QCOMPARE(DataModulo->Livro.recordCount(), 4);
    TRetiradaForm* form = open();
    // Opening hides the one loan that is out and its book, so the counts go from 1 to 0 and from 4
    // to 3.
    QCOMPARE(DataModulo->Retirada.recordCount(), 0);
    QVERIFY(DataModulo->Retirada.isEmpty());
    QCOMPARE(DataModulo->Livro.recordCount(), 3);
    // The first free book by code is number 2, Dom Casmurro. By title it would be Angústia, so
    // this shows the record was chosen before the index changed and kept through the change.
    QCOMPARE(title(), QStringLiteral("Dom Casmurro"));
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("iTitulo"));
    QStringList order;
    for (DataModulo->Livro.first(); !DataModulo->Livro.eof(); DataModulo->Livro.next())
        order << title();
    QCOMPARE(order, (QStringList{"Angústia", "Dom Casmurro", "Iracema"}));
    QCOMPARE(form->RxDBLookupCombo1->count(), 3);

    QVERIFY(Fixture::close(form));
    // Closing lifts the filters, yet the title order stays for the other users of the shared
    // table.
    QCOMPARE(DataModulo->Retirada.recordCount(), 1);
    QCOMPARE(DataModulo->Livro.recordCount(), 4);
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("iTitulo"));
}

void RetiradaTest::showingSettlesPendingEdits()
{
    QVERIFY(DataModulo->Livro.locate(QStringLiteral("Codigo"), 3));
    // An edit left open in the shared book table, as another window might leave it. Opening the
    // loan window must post it, not drop it: the new place is looked for in the file.
    DataModulo->Livro.edit();
    DataModulo->LivroLocalizacao.setValue(QStringLiteral("C-3"));
    open();
    QCOMPARE(DataModulo->Livro.state(), State::Browse);
    QVERIFY(books()[2].contains(QStringLiteral("Localizacao=C-3")));
}

void RetiradaTest::recordingALoan()
{
    TRetiradaForm* form = open();
    press(form, DBNavigator::Insert);
    QCOMPARE(DataModulo->Retirada.state(), State::Insert);
    // A new loan has no book yet, though the book table stands on a record.
    QCOMPARE(form->RxDBLookupCombo1->shownText(), QString());
    choose(form->RxDBLookupCombo1, QStringLiteral("Iracema"));
    // The pick does two things: it writes code 3 to the loan and moves the book table to Iracema.
    QCOMPARE(DataModulo->RetiradaClivro.asString(), QStringLiteral("3"));
    QCOMPARE(title(), QStringLiteral("Iracema"));
    choose(form->RxDBLookupCombo2, QStringLiteral("Bruno Lima"));
    QCOMPARE(DataModulo->RetiradaCCliente.asString(), QStringLiteral("3"));
    type(form->DBEdit1, QStringLiteral("010324"));
    type(form->DBEdit4, QStringLiteral("150324"));
    type(form->DBEdit3, QStringLiteral("2,50"));
    // No answer is queued, as a normal loan should raise no box; the count after Post confirms it.
    testsupport::BoxAnswerer boxes;
    press(form, DBNavigator::Post);
    QCOMPARE(boxes.takeSeen().size(), 0);

    const QStringList stored = loans();
    QCOMPARE(stored.size(), 2);
    // Title and name are stored in the loan itself, next to the codes. The typed year 24 is stored
    // as 2024 and the value 2,50 as 2,5.
    QCOMPARE(stored[1],
        QStringLiteral("CCliente=3|Cautor=(blank)|Clivro=3|DataRetirada=01/03/2024|DataEntrega=15/03/2024|"
                       "Valor=2,5|Retirada=True|Titulo=Iracema|Nome=Bruno Lima"));
    // Posting also writes to two other files: the book is marked as lent and counted, and the
    // borrower, entry 2 with code 3, is counted.
    QVERIFY(books()[2].contains(QStringLiteral("Retirada=True|")));
    QVERIFY(books()[2].contains(QStringLiteral("Contador=1|")));
    QVERIFY(m_fixture->folder.contents(QStringLiteral("Cliente.DB"))[2].contains(QStringLiteral("Contador=1")));

    // The loan and the book drop out of the window's views.
    QVERIFY(DataModulo->Retirada.isEmpty());
    QCOMPARE(form->RxDBLookupCombo1->shownText(), QString());
    QCOMPARE(form->RxDBLookupCombo2->shownText(), QString());
    QCoreApplication::sendPostedEvents(); // the controls show news when the event loop turns
    // Looks for digits instead of comparing with an empty text, so separators an empty date may
    // still show don't matter.
    for (const QLineEdit* edit : {form->DBEdit1, form->DBEdit4, form->DBEdit3})
        QVERIFY2(!edit->text().contains(QRegularExpression(QStringLiteral("[0-9]"))), qPrintable(edit->text()));
    // Three free books less the one just lent.
    QCOMPARE(DataModulo->Livro.recordCount(), 2);
    QCOMPARE(form->RxDBLookupCombo1->findText(QStringLiteral("Iracema")), -1);
    QVERIFY(!form->DBNavigator1->button(DBNavigator::Post)->isEnabled());
}

void RetiradaTest::twoLoansInARow()
{
    TRetiradaForm* form = open();
    enterLoan(form, QStringLiteral("Iracema"), QStringLiteral("Bruno Lima"));
    press(form, DBNavigator::Post);
    press(form, DBNavigator::Insert);
    // Nothing of the first loan may carry over into the second.
    QCOMPARE(form->RxDBLookupCombo1->shownText(), QString());
    QCOMPARE(form->RxDBLookupCombo2->shownText(), QString());
    choose(form->RxDBLookupCombo1, QStringLiteral("Angústia"));
    choose(form->RxDBLookupCombo2, QStringLiteral("Bruno Lima"));
    // Posted without dates or value, which the rules allow; a book and a borrower are enough.
    press(form, DBNavigator::Post);
    const QStringList stored = loans();
    QCOMPARE(stored.size(), 3);
    QVERIFY(stored[1].contains(QStringLiteral("Clivro=3|")));
    QVERIFY(stored[2].contains(QStringLiteral("Clivro=4|")));
    // Both loans are Bruno's, so his counter reaches 2.
    QVERIFY(m_fixture->folder.contents(QStringLiteral("Cliente.DB"))[2].contains(QStringLiteral("Contador=2")));
}

void RetiradaTest::insertWhileEnteringPostsTheFirstLoan()
{
    TRetiradaForm* form = open();
    enterLoan(form, QStringLiteral("Angústia"), QStringLiteral("Ana Souza"));
    // Insert during entry first posts the loan at hand, then starts an empty one: the state is
    // Insert again, but nothing is modified and the file has two loans.
    press(form, DBNavigator::Insert);
    QCOMPARE(DataModulo->Retirada.state(), State::Insert);
    QVERIFY(!DataModulo->Retirada.modified());
    QCOMPARE(loans().size(), 2);
    QVERIFY(loans()[1].contains(QStringLiteral("Titulo=Angústia|Nome=Ana Souza")));
}

void RetiradaTest::cancelWritesNothing()
{
    TRetiradaForm* form = open();
    // Taken after opening, so that anything opening itself writes is not counted against Cancel.
    const auto before = m_fixture->folder.everything();
    enterLoan(form, QStringLiteral("Angústia"), QStringLiteral("Ana Souza"));
    press(form, DBNavigator::Cancel);
    QCOMPARE(DataModulo->Retirada.state(), State::Browse);
    QCOMPARE(m_fixture->folder.everything(), before);
}

void RetiradaTest::everyBookOnLoan()
{
    // Done before opening, while the table still shows all four books.
    markEveryBookLent();
    TRetiradaForm* form = open();
    QCOMPARE(form->RxDBLookupCombo1->count(), 0);
    testsupport::BoxAnswerer boxes;
    // Queued first because the press does not return until the box is answered.
    boxes.ok();
    press(form, DBNavigator::Insert);
    recordwindows::checkOneQuestion(boxes.takeSeen(), QCoreApplication::applicationName(), noBookLeft);
    // The insert that raised the notice is also taken back, so no loan can be entered without a
    // book.
    QCOMPARE(DataModulo->Retirada.state(), State::Browse);
    QVERIFY(!form->DBNavigator1->button(DBNavigator::Post)->isEnabled());
}

void RetiradaTest::lendingTheLastBook()
{
    // Leaves Iracema, code 3, as the one free book.
    markLent({2, 4});
    TRetiradaForm* form = open();
    testsupport::BoxAnswerer boxes;
    enterLoan(form, QStringLiteral("Iracema"), QStringLiteral("Carla Dias"));
    // Queued after the loan is entered, since the notice is due from Post and not from Insert or
    // the picks.
    boxes.ok();
    press(form, DBNavigator::Post);
    recordwindows::checkOneQuestion(boxes.takeSeen(), QCoreApplication::applicationName(), noBookLeft);
    // The notice comes after a successful post: the loan is stored and the window goes back to
    // browsing instead of staying in entry.
    QCOMPARE(loans().size(), 2);
    QVERIFY(loans()[1].contains(QStringLiteral("Clivro=3|")));
    QCOMPARE(DataModulo->Retirada.state(), State::Browse);
    QCOMPARE(DataModulo->Livro.recordCount(), 0);
}

// The last book goes elsewhere while a loan is being entered; Cancela says so.
void RetiradaTest::cancelWithNoBookAvailable()
{
    // Leaves Angústia, code 4, so Insert still succeeds.
    markLent({2, 3});
    TRetiradaForm* form = open();
    testsupport::BoxAnswerer boxes;
    press(form, DBNavigator::Insert);
    QCOMPARE(DataModulo->Retirada.state(), State::Insert);
    QCOMPARE(title(), QStringLiteral("Angústia"));
    // No locate is needed, as the title check above shows the cursor is on the last free book.
    DataModulo->Livro.edit();
    DataModulo->LivroRetirada.setValue(true);
    DataModulo->Livro.post();
    // Losing the last book raises nothing by itself; the notice waits for the navigator button.
    QCOMPARE(boxes.takeSeen().size(), 0);

    boxes.ok();
    press(form, DBNavigator::Cancel);
    recordwindows::checkOneQuestion(boxes.takeSeen(), QCoreApplication::applicationName(), noBookLeft);
    QCOMPARE(DataModulo->Retirada.state(), State::Browse);
}

// The rules refuse a loan that names no book: their notice only, though no
// book is left to lend, and the loan stays being entered.
void RetiradaTest::failedPostSkipsTheCheck()
{
    markLent({2, 3});
    TRetiradaForm* form = open();
    press(form, DBNavigator::Insert);
    // Picks a borrower and leaves the book out, which is what makes the post fail.
    choose(form->RxDBLookupCombo2, QStringLiteral("Ana Souza"));
    // The last book goes after Insert, so a check after Post would have reason to speak up. One
    // box in all shows that it was skipped.
    markLent({4});
    QCOMPARE(DataModulo->Livro.recordCount(), 0);

    testsupport::BoxAnswerer boxes;
    boxes.ok();
    press(form, DBNavigator::Post);
    recordwindows::checkOneQuestion(
        boxes.takeSeen(), QCoreApplication::applicationName(), QStringLiteral("Escolha o livro antes de confirmar a retirada."));
    QCOMPARE(DataModulo->Retirada.state(), State::Insert);
    // Just the loan that was there from the start.
    QCOMPARE(loans().size(), 1);
}

void RetiradaTest::pickWhileBrowsingWritesNothing()
{
    TRetiradaForm* form = open();
    const auto before = m_fixture->folder.everything();
    choose(form->RxDBLookupCombo1, QStringLiteral("Iracema"));
    QCOMPARE(DataModulo->Retirada.state(), State::Browse);
    QVERIFY(DataModulo->Retirada.isEmpty());
    // The pick still moves the book table, but the combo shows the loan's field, which has no
    // record behind it and so stays empty.
    QCOMPARE(title(), QStringLiteral("Iracema"));
    QCOMPARE(form->RxDBLookupCombo1->shownText(), QString());
    QCOMPARE(m_fixture->folder.everything(), before);
}

void RetiradaTest::escapeClearsAndArrowsStep()
{
    TRetiradaForm* form = open();
    press(form, DBNavigator::Insert);
    LookupCombo* combo = form->RxDBLookupCombo1;
    combo->setFocus();
    // With the list closed, the arrows step through the titles and write the code at once: Down
    // gives Angústia (4), then Dom Casmurro (2), and Up goes back to 4.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->shownText(), QStringLiteral("Angústia"));
    QCOMPARE(DataModulo->RetiradaClivro.asString(), QStringLiteral("4"));
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->shownText(), QStringLiteral("Dom Casmurro"));
    QCOMPARE(DataModulo->RetiradaClivro.asString(), QStringLiteral("2"));
    QCOMPARE(title(), QStringLiteral("Dom Casmurro"));
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(DataModulo->RetiradaClivro.asString(), QStringLiteral("4"));
    // Clears the book field alone. The loan is still being entered, so Escape does not act as
    // Cancel.
    QTest::keyClick(combo, Qt::Key_Escape);
    QVERIFY(DataModulo->RetiradaClivro.isNull());
    QCOMPARE(combo->shownText(), QString());
    QCOMPARE(DataModulo->Retirada.state(), State::Insert);
}

void RetiradaTest::codeAboveFiveDigitsIsRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("book");
    // The flag selects the table, the combo and the expected notice.
    QTest::newRow("book") << "Livro.DB" << true;
    QTest::newRow("borrower") << "Cliente.DB" << false;
}

// Codes go past 99999 once the file's numbering does.
void RetiradaTest::codeAboveFiveDigitsIsRefused()
{
    QFETCH(QString, file);
    QFETCH(bool, book);
    // The module must let go of the files before the numbering is changed from outside. What this
    // removes is built again by hand further down.
    m_fixture->tearDown();
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(m_fixture->folder.files.path(file).toUtf8().constData(), &db), SQLITE_OK);
        // The file's numbering continues from user_version: with 99999 there, the next record
        // added gets 100000, the first code with six digits.
        QCOMPARE(sqlite3_exec(db, "PRAGMA user_version = 99999", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const QString name = book ? QStringLiteral("Zero") : QStringLiteral("Zélia Cem Mil");
    // Added without a code, so that the file's numbering gives it one.
    m_fixture->folder.files.append(file,
        {datafolder::record(book ? QStringLiteral("Livro") : QStringLiteral("Cliente"),
            {{book ? QStringLiteral("Título") : QStringLiteral("Nome"), name}})});
    // The same order as a normal start: the module, then the global the window reads, then the
    // area it opens in.
    m_fixture->module = m_fixture->folder.makeModule();
    DataModulo = m_fixture->module.get();
    m_fixture->area = std::make_unique<QMdiArea>();
    m_fixture->area->show();

    TRetiradaForm* form = open();
    LookupCombo* combo = book ? form->RxDBLookupCombo1 : form->RxDBLookupCombo2;
    const auto before = m_fixture->folder.everything();
    testsupport::BoxAnswerer boxes;
    press(form, DBNavigator::Insert);
    // The notice comes up during the pick itself, not at Post, so the answer is queued before
    // choose().
    boxes.ok();
    choose(combo, name);
    const QList<testsupport::BoxAnswerer::SeenBox> seen = boxes.takeSeen();
    QCOMPARE(seen.size(), 1);
    // The notice names the refused code, which also proves that the record got number 100000.
    QVERIFY2(seen.front().text.contains(QStringLiteral("(100000)")), qPrintable(seen.front().text));
    QVERIFY(seen.front().text.startsWith(book ? QStringLiteral("Este livro não pode ser retirado")
                                              : QStringLiteral("Este cliente não pode retirar livros")));
    // The refused pick leaves the loan as untouched as before it, so Cancel has nothing to
    // discard.
    QVERIFY(DataModulo->RetiradaClivro.isNull() && DataModulo->RetiradaCCliente.isNull());
    QVERIFY(!DataModulo->Retirada.modified());
    press(form, DBNavigator::Cancel);
    QCOMPARE(m_fixture->folder.everything(), before);

    // While browsing, nothing would be written: no notice.
    choose(combo, name);
    QCOMPARE(boxes.takeSeen().size(), 0);
}

void RetiradaTest::failureInTheBookkeepingUndoesTheLoan_data()
{
    QTest::addColumn<QString>("failing");
    // The file whose write fails. Whichever it is, the stored loan and the other file's change
    // must be undone as well.
    QTest::newRow("marking the book") << "Livro";
    QTest::newRow("counting the borrower") << "Cliente";
}

// A write that fails after the loan is stored: no file keeps anything of the
// loan, and the loan is still being entered, as typed, to post again.
void RetiradaTest::failureInTheBookkeepingUndoesTheLoan()
{
    QFETCH(QString, failing);
    TRetiradaForm* form = open();
    const auto before = m_fixture->folder.everything();
    dataset::Table& table = failing == QLatin1String("Livro") ? DataModulo->Livro : DataModulo->Cliente;
    // The exception is thrown just before the table would write, at a point where Post has already
    // begun to store the loan.
    table.setBeforePost([](dataset::Table&) { throw dataset::DatabaseError(QStringLiteral("disk full")); });
    enterLoan(form, QStringLiteral("Iracema"), QStringLiteral("Bruno Lima"));
    testsupport::BoxAnswerer boxes;
    press(form, DBNavigator::Post);
    // Taking the error also removes it from the list that cleanup() expects to be empty.
    QCOMPARE(recordwindows::takeErrors(), QStringList{QStringLiteral("disk full")});
    QCOMPARE(boxes.takeSeen().size(), 0); // nor the navigator check
    QCOMPARE(m_fixture->folder.everything(), before);

    QCOMPARE(DataModulo->Retirada.state(), State::Insert);
    QCOMPARE(DataModulo->RetiradaClivro.asString(), QStringLiteral("3"));
    // The title is filled in during posting, so it must be empty again. What the user typed or
    // picked stays.
    QVERIFY(DataModulo->RetiradaTitulo.isNull());
    QCOMPARE(form->RxDBLookupCombo1->shownText(), QStringLiteral("Iracema"));
    QCOMPARE(form->RxDBLookupCombo2->shownText(), QStringLiteral("Bruno Lima"));
    QCOMPARE(form->DBEdit3->text(), QStringLiteral("2,50"));
    // Neither table may be left in an edit, or the next post would start from half-made changes.
    QCOMPARE(DataModulo->Livro.state(), State::Browse);
    QCOMPARE(DataModulo->Cliente.state(), State::Browse);
    // The book table still stands on Iracema; its mark is undone in memory too, not just in the
    // file.
    QVERIFY(!DataModulo->LivroRetirada.asBoolean());

    // Removes the failure so the same entry can be posted again. The borrower's counter ends at 1
    // and not 2, as the failed try left no trace.
    table.setBeforePost({});
    press(form, DBNavigator::Post);
    QCOMPARE(loans().size(), 2);
    QVERIFY(loans()[1].contains(QStringLiteral("Clivro=3|")));
    QVERIFY(books()[2].contains(QStringLiteral("Retirada=True|")));
    QVERIFY(m_fixture->folder.contents(QStringLiteral("Cliente.DB"))[2].contains(QStringLiteral("Contador=1")));
}

// A second copy of the program on the same folder lends the book first.
void RetiradaTest::bookLentByAnotherCopyIsRefused()
{
    TRetiradaForm* form = open();
    enterLoan(form, QStringLiteral("Iracema"), QStringLiteral("Bruno Lima"));
    {
        // A second module has its own tables on the same files, so this window's tables don't take
        // part in the change. It is gone again before Post.
        const std::unique_ptr<TDataModulo> other = m_fixture->folder.makeModule();
        QVERIFY(other->Livro.locate(QStringLiteral("Codigo"), 3));
        other->Livro.edit();
        other->LivroRetirada.setValue(true);
        other->Livro.post();
    }
    // Taken after the other copy's write, so a difference could come from the refused post alone.
    const auto before = m_fixture->folder.everything();
    testsupport::BoxAnswerer boxes;
    boxes.ok();
    press(form, DBNavigator::Post);
    recordwindows::checkOneQuestion(
        boxes.takeSeen(), QCoreApplication::applicationName(), QStringLiteral("Este livro já está emprestado."));
    QCOMPARE(m_fixture->folder.everything(), before);
    // The loan stays in entry, so another book can be picked or the loan cancelled.
    QCOMPARE(DataModulo->Retirada.state(), State::Insert);
}

void RetiradaTest::closingHalfEnteredWritesNothing()
{
    TRetiradaForm* form = open();
    const auto before = m_fixture->folder.everything();
    // Watches the menu item and the button that open the window; closing has to enable the button
    // first, then the menu item.
    recordwindows::EnablingOrder order(m_fixture->menuItem.get(), m_fixture->button.get());
    press(form, DBNavigator::Insert);
    choose(form->RxDBLookupCombo1, QStringLiteral("Iracema"));
    // Makes sure there is something to lose, or the comparison of the files below would prove
    // little.
    QVERIFY(DataModulo->Retirada.modified());
    m_fixture->checkClosingEnablesCommand(form, order, QStringLiteral("button;menu item"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(DataModulo->Retirada.state(), State::Browse);
    QCOMPARE(m_fixture->folder.everything(), before);
    // The tables are shared, so a filter left on would hide the lent books and loans from the
    // other windows.
    QVERIFY(!DataModulo->Retirada.filtered() && !DataModulo->Livro.filtered());
    QCOMPARE(DataModulo->Retirada.recordCount(), 1);
}

void RetiradaTest::closingSettlesAnotherWindowsBookEdit()
{
    TRetiradaForm* form = open();
    QVERIFY(DataModulo->Livro.locate(QStringLiteral("Codigo"), 2));
    // The opposite of a half-entered loan: an edit pending in the book table is posted on closing,
    // not thrown away.
    DataModulo->Livro.edit();
    DataModulo->LivroEditora.setValue(QStringLiteral("Garnier"));
    QVERIFY(Fixture::close(form));
    QCOMPARE(DataModulo->Livro.state(), State::Browse);
    QVERIFY(books()[1].endsWith(QStringLiteral("|Editora=Garnier")));
    // Lifting the filter keeps the book table on the record it stood on.
    QCOMPARE(title(), QStringLiteral("Dom Casmurro"));
}

void RetiradaTest::placementKeptBetweenOpenings()
{
    TRetiradaForm* form = open();
    // Moves the frame around the form in the MDI area, as that is what carries the position.
    Fixture::frameOf(form)->move(40, 30);
    QVERIFY(Fixture::close(form));
    dbwidgets::IniFile ini(m_fixture->settingsFile);
    ini.load();
    // Saved on closing under the window's class name, left and top first; what follows them is not
    // compared.
    QVERIFY(ini.value(QStringLiteral("TRetiradaForm"), QStringLiteral("NormPos")).startsWith(QStringLiteral("40,30,")));
    form = open();
    QCOMPARE(Fixture::frameOf(form)->pos(), QPoint(40, 30));
}

// The test class is declared in a .cpp, so the moc output has to be included after it; without
// that its meta-object would be undefined at link time.
TOMARIL_TEST_MAIN(RetiradaTest)
#include "tst_retirada.moc"
