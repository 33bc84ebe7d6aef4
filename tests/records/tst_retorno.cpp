/*
 * Drives the book-return window, TRetornoForm, against a temporary set of tables and checks both
 * what it shows and what it leaves in the files. Before each test, init prepares the two search
 * dialogs behind their global pointers; a test then places the shared DataModulo tables, opens the
 * form and clicks through it. Results are read from three places: the edits, the state of the
 * DataModulo tables and the stored records. Modal boxes and dialogs block the click that opens
 * them, so their answers are queued before that click.
 */
#include "LoanFixture.h"
#include "RecordWindowChecks.h"
#include "RecordWindowFixture.h"

#include <BoxAnswerer.h>

#include <records/BuscaCliente2.h>
#include <records/BuscaTitulo2.h>
#include <records/Retorno.h>

#include <dataset/Errors.h>
#include <dataset/Filter.h>
#include <dataset/Table.h>
#include <dbwidgets/ComboEdit.h>
#include <dbwidgets/DBEdit.h>
#include <dbwidgets/DBNavigator.h>
#include <dbwidgets/IniFile.h>

#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using dbwidgets::DBNavigator;
using recordwindows::Fixture;
using State = dataset::Table::State;

namespace {

using datafolder::record;

// Builds the fields of one loan. The codes are passed as text so that a test record can hold a
// blank or a non-numeric book code. The title and the borrower's name are copied into the loan
// itself, so they can differ from what the book and borrower tables say.
datafolder::Values loan(const char* book, const char* borrower, const char* title, const char* name)
{
    return {{QStringLiteral("Clivro"), QString::fromUtf8(book)}, {QStringLiteral("CCliente"), QString::fromUtf8(borrower)},
        {QStringLiteral("DataRetirada"), QDate(2024, 3, 1)}, {QStringLiteral("DataEntrega"), QDate(2024, 3, 15)},
        {QStringLiteral("Valor"), 2.5}, {QStringLiteral("Retirada"), true},
        {QStringLiteral("Titulo"), QString::fromUtf8(title)}, {QStringLiteral("Nome"), QString::fromUtf8(name)}};
}

// Loans by name: Ana Souza (Dom Casmurro, on loan), Bruno Lima (a book that
// is gone), Carla Dias (Vidas Secas, on loan), Zé Branco (no book code), Zé
// Letra (a code that is no number).
void addLoans(datafolder::DataFolder& folder)
{
    // The shared records come first: they supply the books and borrowers that the four loans below
    // refer to by code, and the loan of Carla Dias, which makes five loans in all.
    loanfixture::addLoanRecords(folder);
    const QString loans = QStringLiteral("Retirada");
    folder.files.append(QStringLiteral("Retirada.DB"),
        {record(loans, loan("2", "2", "Dom Casmurro", "Ana Souza")),
            record(loans, loan("9", "3", "Livro Perdido", "Bruno Lima")),
            record(loans, loan("", "3", "Sem Código", "Zé Branco")),
            record(loans, loan("x1", "3", "Código Torto", "Zé Letra"))});
    // Book 2 has to be marked as lent, otherwise the loan of Ana Souza would point at a book
    // already free and its return would change nothing visible. A table of its own is used, opened
    // on the test folder.
    dataset::Table book(QStringLiteral("Fixture"));
    book.setDirectory(folder.files.directory());
    book.setFileName(QStringLiteral("Livro.DB"));
    book.open();
    // On a miss QVERIFY leaves this function at once, so a wrong record is never edited.
    QVERIFY(book.locate(QStringLiteral("Codigo"), 2));
    book.edit();
    book.field(QStringLiteral("Retirada")).setValue(true);
    book.post();
}

// Queues the typing and the click for a dialog that is not open yet. The zero timer fires once the
// dialog's own event loop runs, so this must be called before the click that opens the dialog. The
// text is captured by value because this function has returned by then.
void search(LookupDialog& dialog, const QString& text)
{
    QTimer::singleShot(0, &dialog, [&dialog, text] {
        dialog.ComboEdit1->setText(text);
        dialog.ComboEdit1->button()->click();
    });
}

// What an edit shows once the event loop has turned, as the user sees it.
QString shown(const QLineEdit* edit)
{
    // Delivers queued events first, so that a repaint or refresh posted by a table change has
    // reached the edit before its text is read.
    QCoreApplication::sendPostedEvents();
    return edit->text();
}

// The name stored in the current loan. DBEdit7 shows the name from the borrower table instead, so
// the two can disagree: the loan of Zé Branco has borrower code 3, for which the edit shows Bruno
// Lima.
QString loanName()
{
    return DataModulo->RetiradaNome.asString();
}

} // namespace

class RetornoTest : public recordwindows::RecordWindowTest {
    Q_OBJECT

public:
    RetornoTest()
        : RecordWindowTest(true, addLoans)
    {
    }

private Q_SLOTS:
    void init();
    void cleanup();

    void frame();
    void edits_data();
    void edits();
    void labels_data();
    void labels();
    void buttons();
    void focusMovesOnlyAmongTheButtons();
    void viewsFollowTheCurrentLoan();
    void returnDeletesTheLoanAndFreesTheBook();
    void returningTheLastLoanMovesBack();
    void cancelChangesNothing();
    void loanWhoseBookIsGone();
    void codeThatIsNoNumber_data();
    void codeThatIsNoNumber();
    void returnSettlesAPendingBookEdit();
    void failedBookUpdateUndoesTheReturn();
    void searchByTitleThenBrowseInTitleOrder();
    void renamedBorrowerFoundByTheOldName();
    void noLoansWhileTheLoanWindowIsOpen();
    void closingClosesTheViews();
    void placementKeptBetweenOpenings();

private:
    TRetornoForm* open() { return m_fixture->open<TRetornoForm>(); }
    static void goToLoan(const QString& name);
    static void press(TRetornoForm* form, DBNavigator::Button kind);
    // Presses "Confirma" and answers the question with OK or Cancel.
    void confirmReturn(TRetornoForm* form, bool ok = true);
    // Read from the stored file rather than from DataModulo, one string per record, so edits not
    // yet posted don't appear. In the book list, index 0 is book 1, index 1 is book 2 and index 3
    // is book 4.
    QStringList loans() const { return m_fixture->folder.contents(QStringLiteral("Retirada.DB")); }
    QStringList books() const { return m_fixture->folder.contents(QStringLiteral("Livro.DB")); }

    // The test owns both dialogs; the globals BuscaCliente2Form and BuscaTitulo2Form only point at
    // them between init and cleanup.
    std::unique_ptr<TBuscaCliente2Form> m_byName;
    std::unique_ptr<TBuscaTitulo2Form> m_byTitle;
};

// The base class sets up first; the dialogs are then built and published through the globals
// before a test can open the form and click a search button.
void RetornoTest::init()
{
    RecordWindowTest::init();
    m_byName = std::make_unique<TBuscaCliente2Form>();
    BuscaCliente2Form = m_byName.get();
    m_byTitle = std::make_unique<TBuscaTitulo2Form>();
    BuscaTitulo2Form = m_byTitle.get();
}

// Every test ends without an error shown, its teardown included.
void RetornoTest::cleanup()
{
    // The area goes first, while the dialogs and their globals are still valid.
    m_fixture->area.reset();
    // The globals are cleared before the dialogs are destroyed, so they never point at a deleted
    // object.
    BuscaCliente2Form = nullptr;
    BuscaTitulo2Form = nullptr;
    m_byName.reset();
    m_byTitle.reset();
    // The errors are kept and compared only at the very end: a failing QCOMPARE returns
    // immediately and would skip the base class cleanup.
    const QStringList errors = m_fixture->tearDown();
    RecordWindowTest::cleanup();
    QCOMPARE(errors, QStringList());
}

// A failed locate marks the test as failed but returns only from this helper, so the calling test
// carries on.
void RetornoTest::goToLoan(const QString& name)
{
    QVERIFY(DataModulo->Retirada.locate(QStringLiteral("Nome"), name));
}

void RetornoTest::press(TRetornoForm* form, DBNavigator::Button kind)
{
    QAbstractButton* button = form->DBNavigator1->button(kind);
    // Without this check a click on a hidden or disabled button would do nothing, and the test
    // would fail later at a less telling place.
    QVERIFY(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

void RetornoTest::confirmReturn(TRetornoForm* form, bool ok)
{
    // Must exist and hold its answer before the click, since mouseClick doesn't return until the
    // question has been closed.
    testsupport::BoxAnswerer boxes;
    ok ? boxes.ok() : boxes.cancel();
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    const QList<testsupport::BoxAnswerer::SeenBox> seen = boxes.takeSeen();
    // Exactly one box may appear. A second question or an error box during the return fails here,
    // whichever answer was given.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.front().title, QStringLiteral("ATENÇÃO"));
    QCOMPARE(seen.front().text, QStringLiteral("Confirma o Retorno deste Livro?"));
}

void RetornoTest::frame()
{
    TRetornoForm* form = open();
    recordwindows::checkFrame(form, QStringLiteral("RetornoForm"), QStringLiteral("Retorno"), QSize(380, 170));
    // A failed comparison inside checkFrame returns only from checkFrame, so the test has to stop
    // itself.
    if (QTest::currentTestFailed())
        return;
    DBNavigator* navigator = form->DBNavigator1;
    QCOMPARE(navigator->parentWidget(), form);
    QCOMPARE(navigator->geometry(), QRect(0, 0, 380, 33));
    QCOMPARE(navigator->dataSource(), &DataModulo->dsRETIRADA);
    QCOMPARE(recordwindows::visibleButtons(navigator),
        (QStringList{"nbFirst=Primeiro", "nbPrior=Anterior", "nbNext=Próximo", "nbLast=Último"}));
}

void RetornoTest::edits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("field");
    QTest::newRow("Data Retirada") << "DBEdit3" << QRect(80, 91, 64, 21) << "dsRETIRADA"
                                   << "DataRetirada";
    QTest::newRow("Data Entrega") << "DBEdit4" << QRect(232, 91, 64, 21) << "dsRETIRADA"
                                  << "DataEntrega";
    QTest::newRow("Valor") << "DBEdit5" << QRect(80, 118, 64, 21) << "dsRETIRADA"
                           << "Valor";
    // The book title and the borrower's name come from the two view tables, not from the loan
    // record, unlike the three rows above.
    QTest::newRow("Livro") << "DBEdit6" << QRect(40, 64, 257, 21) << "dsLIVROP"
                           << "Título";
    QTest::newRow("Cliente") << "DBEdit7" << QRect(40, 40, 257, 21) << "dsCLIENTEP"
                             << "Nome";
}

void RetornoTest::edits()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, source);
    QFETCH(QString, field);
    TRetornoForm* form = open();
    auto* edit = form->findChild<dbwidgets::DBEdit*>(name);
    QVERIFY(edit);
    QCOMPARE(edit->parentWidget(), form);
    QCOMPARE(edit->geometry(), geometry);
    QCOMPARE(edit->dataSource()->objectName(), source);
    QCOMPARE(edit->dataField(), field);
    // The edits are for display only; being disabled also keeps them out of the Tab order.
    QVERIFY(!edit->isEnabled());
}

void RetornoTest::labels_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("Data Retirada") << "Data Retirada" << QPoint(8, 97);
    QTest::newRow("Data Entrega") << "Data Entrega" << QPoint(162, 97);
    QTest::newRow("Valor") << "Valor" << QPoint(48, 121);
    QTest::newRow("Livro") << "Livro" << QPoint(6, 71);
    QTest::newRow("Cliente") << "Cliente" << QPoint(-1, 46);
}

void RetornoTest::labels()
{
    QFETCH(QString, caption);
    QFETCH(QPoint, position);
    TRetornoForm* form = open();
    const QList<QLabel*> all = form->findChildren<QLabel*>();
    // Ties the count to the five data rows, so an extra label fails even though no row names it.
    QCOMPARE(all.size(), 5);
    const auto found = std::find_if(all.begin(), all.end(), [&](const QLabel* l) { return l->text() == caption; });
    QVERIFY(found != all.end());
    QCOMPARE((*found)->pos(), position);
}

void RetornoTest::buttons()
{
    TRetornoForm* form = open();
    const QString hint = QStringLiteral("Clique aqui para efetuar uma busca");
    for (const QPushButton* search : {form->BitBtn1, form->BitBtn2}) {
        QCOMPARE(search->toolTip(), hint);
        QCOMPARE(search->text(), QString());
        QVERIFY(!search->icon().isNull());
    }
    QCOMPARE(form->BitBtn1->geometry(), QRect(301, 64, 23, 21));
    QCOMPARE(form->BitBtn2->geometry(), QRect(301, 41, 23, 21));
    QCOMPARE(form->BitBtn3->geometry(), QRect(0, 144, 75, 25));
    QCOMPARE(form->BitBtn3->text(), QStringLiteral("Confirma"));
    QVERIFY(!form->BitBtn3->icon().isNull());
}

void RetornoTest::focusMovesOnlyAmongTheButtons()
{
    TRetornoForm* form = open();
    form->BitBtn1->setFocus();
    QStringList visited{form->focusWidget()->objectName()};
    // Three Tabs from BitBtn1 must pass the other two buttons and wrap round to it, which shows
    // that neither the edits nor the navigator take a stop.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        visited << form->focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn1"}));
}

void RetornoTest::viewsFollowTheCurrentLoan()
{
    // Both views are closed beforehand, so finding them active below is the work of opening the
    // form.
    QVERIFY(!DataModulo->LivroP.active() && !DataModulo->ClienteP.active());
    TRetornoForm* form = open();
    QVERIFY(DataModulo->LivroP.active() && DataModulo->ClienteP.active());
    QCOMPARE(loanName(), QStringLiteral("Ana Souza"));
    QCOMPARE(shown(form->DBEdit6), QStringLiteral("Dom Casmurro"));
    QCOMPARE(shown(form->DBEdit7), QStringLiteral("Ana Souza"));
    QCOMPARE(shown(form->DBEdit3), QStringLiteral("01/03/24"));
    press(form, DBNavigator::Next);
    // Book 9 doesn't exist, so the title stays empty, although the loan itself still carries
    // "Livro Perdido".
    QCOMPARE(shown(form->DBEdit6), QString());
    QCOMPARE(shown(form->DBEdit7), QStringLiteral("Bruno Lima"));
    press(form, DBNavigator::Last);
    QCOMPARE(loanName(), QStringLiteral("Zé Letra"));
    QCOMPARE(shown(form->DBEdit6), QString());
    // Back from Zé Letra: the first step reaches Zé Branco, the second Carla Dias.
    press(form, DBNavigator::Prior);
    press(form, DBNavigator::Prior);
    QCOMPARE(shown(form->DBEdit6), QStringLiteral("Vidas Secas"));
    QCOMPARE(shown(form->DBEdit7), QStringLiteral("Carla Dias"));
}

void RetornoTest::returnDeletesTheLoanAndFreesTheBook()
{
    TRetornoForm* form = open();
    const QStringList booksBefore = books();
    const QStringList borrowersBefore = m_fixture->folder.contents(QStringLiteral("Cliente.DB"));
    // Makes sure the book starts out as lent; otherwise the replace below would change nothing and
    // the comparison would prove little.
    QVERIFY(booksBefore[1].contains(QStringLiteral("Retirada=True|")));
    confirmReturn(form);

    QCOMPARE(loans().size(), 4);
    QVERIFY(!loans().join(u'\n').contains(QStringLiteral("Ana Souza")));
    // The expected result is the old list with one flag changed in book 2, so comparing whole
    // lists also catches a change to another field or another book.
    QStringList freed = booksBefore;
    freed[1].replace(QStringLiteral("Retirada=True|"), QStringLiteral("Retirada=False|"));
    QCOMPARE(books(), freed); // the counters too stay as they were
    QCOMPARE(m_fixture->folder.contents(QStringLiteral("Cliente.DB")), borrowersBefore);

    // A completed return leaves the book table ordered by code and standing on the returned book,
    // with nothing left in edit.
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("icodigo"));
    QCOMPARE(DataModulo->LivroCodigo.asInteger(), 2);
    QCOMPARE(DataModulo->Livro.state(), State::Browse);
    // On to the loan that followed.
    QCOMPARE(loanName(), QStringLiteral("Bruno Lima"));
    QCOMPARE(shown(form->DBEdit7), QStringLiteral("Bruno Lima"));
}

void RetornoTest::returningTheLastLoanMovesBack()
{
    goToLoan(QStringLiteral("Carla Dias"));
    // By title the loans run Código Torto, Dom Casmurro, Livro Perdido, Sem Código, Vidas Secas.
    // With no loan after the last one, the form must fall back to Sem Código.
    DataModulo->Retirada.setIndexName(QStringLiteral("ititulo")); // Vidas Secas comes last
    TRetornoForm* form = open();
    confirmReturn(form);
    QCOMPARE(loans().size(), 4);
    QVERIFY2(books()[0].contains(QStringLiteral("Retirada=False|")), qPrintable(books()[0]));
    QCOMPARE(DataModulo->RetiradaTitulo.asString(), QStringLiteral("Sem Código"));
    // The loan now current belongs to Zé Branco, but its borrower code is 3, so the edit shows
    // that borrower's name.
    QCOMPARE(shown(form->DBEdit7), QStringLiteral("Bruno Lima"));
}

void RetornoTest::cancelChangesNothing()
{
    TRetornoForm* form = open();
    const auto before = m_fixture->folder.everything();
    confirmReturn(form, false);
    QCOMPARE(m_fixture->folder.everything(), before);
    // Still in title order: the switch to icodigo belongs to a confirmed return.
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("Ititulo"));
    QCOMPARE(loanName(), QStringLiteral("Ana Souza"));
}

void RetornoTest::loanWhoseBookIsGone()
{
    goToLoan(QStringLiteral("Bruno Lima"));
    // Parks the book table on book 3 so the end of the test can tell whether the search for
    // missing book 9 moved it.
    QVERIFY(DataModulo->Livro.locate(QStringLiteral("Codigo"), 3));
    TRetornoForm* form = open();
    const QStringList booksBefore = books();
    confirmReturn(form); // the one question only
    QCOMPARE(loans().size(), 4);
    QVERIFY(!loans().join(u'\n').contains(QStringLiteral("Bruno Lima")));
    // The loan is deleted although there is no book to free, and no other book is freed in its
    // place.
    QCOMPARE(books(), booksBefore);
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("icodigo"));
    QCOMPARE(DataModulo->LivroCodigo.asInteger(), 3);
}

void RetornoTest::codeThatIsNoNumber_data()
{
    QTest::addColumn<QString>("loan");
    QTest::addColumn<QString>("error");
    QTest::newRow("blank code") << "Zé Branco"
                                << "'' is not a valid integer value";
    QTest::newRow("letters") << "Zé Letra"
                             << "'x1' is not a valid integer value";
    QTest::newRow("no loan at all") << ""
                                    << "'' is not a valid integer value";
    // The loan window open, a loan of Iracema (code 3) being entered there.
    QTest::newRow("a loan not yet stored") << "entering"
                                           << "'' is not a valid integer value";
}

void RetornoTest::codeThatIsNoNumber()
{
    QFETCH(QString, loan);
    QFETCH(QString, error);
    const bool entering = loan == QLatin1String("entering");
    // Stored loans have Retirada set to true, so this filter hides them all once it is active; the
    // two rows without a stored loan rely on that.
    dataset::Filter noStoredLoan(DataModulo->dsRETIRADA, QStringLiteral("Retirada=false"));
    if (loan.isEmpty() || entering)
        noStoredLoan.setActive(true);
    else
        goToLoan(loan);
    if (entering) {
        // The new loan is left unposted on purpose. The expected error names '' and not '3', so
        // the code typed into the pending record must not be taken for a stored one.
        DataModulo->Retirada.insert();
        DataModulo->RetiradaClivro.setValue(QStringLiteral("3"));
    }
    QVERIFY(DataModulo->Livro.locate(QStringLiteral("Codigo"), 3));
    // Leaves an unposted edit in the book table, to show that the code is checked before that
    // table is touched.
    DataModulo->Livro.edit();
    DataModulo->LivroLocalizacao.setValue(QStringLiteral("pending"));
    TRetornoForm* form = open();
    const auto before = m_fixture->folder.everything();
    confirmReturn(form);
    // The test provokes this error itself, so it is taken here; cleanup accepts none left over.
    QCOMPARE(recordwindows::takeErrors(), QStringList{error});
    QCOMPARE(m_fixture->folder.everything(), before);
    // Not even the pending book edit was settled.
    QCOMPARE(DataModulo->Livro.state(), State::Edit);
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("Ititulo"));
    DataModulo->Livro.cancel();
    if (entering) {
        // The entry in the loan table must survive the refused return, still in Insert and with
        // its code intact.
        QCOMPARE(DataModulo->Retirada.state(), State::Insert);
        QCOMPARE(DataModulo->RetiradaClivro.asString(), QStringLiteral("3"));
        DataModulo->Retirada.cancel();
        return;
    }
    // For the row without a loan both sides are empty.
    QCOMPARE(loanName(), loan);
}

void RetornoTest::returnSettlesAPendingBookEdit()
{
    // Book 4 is not the one being returned. Freeing book 2 has to move the table off it, and the
    // pending edit must be posted then rather than lost.
    QVERIFY(DataModulo->Livro.locate(QStringLiteral("Codigo"), 4));
    DataModulo->Livro.edit();
    DataModulo->LivroLocalizacao.setValue(QStringLiteral("D-4"));
    TRetornoForm* form = open();
    confirmReturn(form);
    QVERIFY(books()[3].contains(QStringLiteral("Localizacao=D-4|")));
    QVERIFY(books()[1].contains(QStringLiteral("Retirada=False|")));
    QCOMPARE(DataModulo->Livro.state(), State::Browse);
}

// Either the loan is gone and its book free, or nothing changed at all.
void RetornoTest::failedBookUpdateUndoesTheReturn()
{
    QVERIFY(DataModulo->Livro.locate(QStringLiteral("Codigo"), 4));
    DataModulo->Livro.edit();
    DataModulo->LivroLocalizacao.setValue(QStringLiteral("D-4"));
    TRetornoForm* form = open();
    // Taken while the edit of book 4 is still pending, so the snapshot doesn't contain D-4.
    const auto before = m_fixture->folder.everything();
    // Only the post of book 2 fails. The pending edit of book 4 can still be posted on the way, so
    // undoing the return has to take that back as well, along with the deleted loan.
    DataModulo->Livro.setBeforePost([](dataset::Table& books) {
        if (books.field(QStringLiteral("Codigo")).asInteger() == 2)
            throw dataset::DatabaseError(QStringLiteral("disk full"));
    });
    confirmReturn(form);
    QCOMPARE(recordwindows::takeErrors(), QStringList{QStringLiteral("disk full")});
    QCOMPARE(m_fixture->folder.everything(), before);
    QCOMPARE(loanName(), QStringLiteral("Ana Souza"));
    QCOMPARE(shown(form->DBEdit6), QStringLiteral("Dom Casmurro"));
    // The book table as it was: its order, its record, the edit pending there.
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("Ititulo"));
    QCOMPARE(DataModulo->Livro.state(), State::Edit);
    QCOMPARE(DataModulo->LivroCodigo.asInteger(), 4);
    QCOMPARE(DataModulo->LivroLocalizacao.asString(), QStringLiteral("D-4"));

    // With the hook gone the same return is tried again, which shows that the undo left the tables
    // usable: the loan goes, book 2 is freed and the edit of book 4 is stored.
    DataModulo->Livro.setBeforePost({});
    confirmReturn(form);
    QVERIFY(books()[1].contains(QStringLiteral("Retirada=False|")));
    QVERIFY(books()[3].contains(QStringLiteral("Localizacao=D-4|")));
    QCOMPARE(loans().size(), 4);
}

void RetornoTest::searchByTitleThenBrowseInTitleOrder()
{
    TRetornoForm* form = open();
    bool modal = false;
    // Queued ahead of the search, so that it looks at the dialog while it is still open. The local
    // flag may be captured by reference because the click below returns only after the dialog has
    // closed.
    QTimer::singleShot(0, this, [&] { modal = BuscaTitulo2Form->isVisible() && BuscaTitulo2Form->isModal(); });
    search(*BuscaTitulo2Form, QStringLiteral("Sem"));
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    QVERIFY(modal);
    QVERIFY(!BuscaTitulo2Form->isVisible());
    QCOMPARE(loanName(), QStringLiteral("Zé Branco"));
    // In title order Vidas Secas follows Sem Código. In name order the next loan would be Zé
    // Letra, so this step shows that the search also changed the browsing order.
    press(form, DBNavigator::Next);
    QCOMPARE(shown(form->DBEdit6), QStringLiteral("Vidas Secas"));
    QCOMPARE(shown(form->DBEdit7), QStringLiteral("Carla Dias"));
}

void RetornoTest::renamedBorrowerFoundByTheOldName()
{
    // Renames the borrower only in the borrower table; the loan keeps the old name it was stored
    // with.
    QVERIFY(DataModulo->Cliente.locate(QStringLiteral("Ccodigo"), 1));
    DataModulo->Cliente.edit();
    DataModulo->ClienteNome.setValue(QStringLiteral("Carla Dias Neves"));
    DataModulo->Cliente.post();
    TRetornoForm* form = open();
    search(*BuscaCliente2Form, QStringLiteral("Carla D"));
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    // The search works on the name in the loan, which is unchanged, while DBEdit7 below follows
    // the borrower code to the new name.
    QCOMPARE(loanName(), QStringLiteral("Carla Dias"));
    QCOMPARE(shown(form->DBEdit7), QStringLiteral("Carla Dias Neves"));
    QCOMPARE(shown(form->DBEdit6), QStringLiteral("Vidas Secas"));
}

void RetornoTest::noLoansWhileTheLoanWindowIsOpen()
{
    // The same condition as in codeThatIsNoNumber: it leaves no stored loan visible, so the edits
    // must be blank and the navigator has nowhere to go.
    dataset::Filter loanWindow(DataModulo->dsRETIRADA, QStringLiteral("Retirada=false"));
    loanWindow.setActive(true);
    TRetornoForm* form = open();
    QCOMPARE(shown(form->DBEdit7), QString());
    QCOMPARE(shown(form->DBEdit6), QString());
    for (const DBNavigator::Button kind : {DBNavigator::First, DBNavigator::Prior, DBNavigator::Next, DBNavigator::Last})
        QVERIFY(!form->DBNavigator1->button(kind)->isEnabled());
}

void RetornoTest::closingClosesTheViews()
{
    TRetornoForm* form = open();
    m_fixture->checkClosingEnablesCommand(form, QStringLiteral("button;menu item"));
    // Closing must undo what opening did to the two views.
    QVERIFY(!DataModulo->LivroP.active() && !DataModulo->ClienteP.active());
}

void RetornoTest::placementKeptBetweenOpenings()
{
    TRetornoForm* form = open();
    Fixture::frameOf(form)->move(40, 30);
    QVERIFY(Fixture::close(form));
    // Read only after the form has closed, since the position is looked for in the stored settings
    // and not in the window.
    dbwidgets::IniFile ini(m_fixture->settingsFile);
    ini.load();
    QVERIFY(ini.value(QStringLiteral("TRetornoForm"), QStringLiteral("NormPos")).startsWith(QStringLiteral("40,30,")));
    // The pointer is replaced because the earlier form has been closed; the new one must take its
    // place from the settings.
    form = open();
    QCOMPARE(Fixture::frameOf(form)->pos(), QPoint(40, 30));
}

TOMARIL_TEST_MAIN(RetornoTest)
#include "tst_retorno.moc"
