/*
 * Drives the borrowers' window as a user would, with simulated clicks and keys, and compares what
 * the window shows with the Cliente table and with the records stored in Cliente.DB. Before each
 * test the base class prepares the fixture and a fresh search dialog is put behind the global
 * BuscaClienteForm pointer, through which the window's search button reaches it. A test then opens
 * the window from m_fixture, works the navigator or the edits, and reads back the texts, the
 * focus, the table's state and the errors shown. Shared checks live in recordwindows helpers, and
 * slots ending in _data feed rows to the test of the same name. Modal boxes and dialogs need their
 * answer set up before the click that opens them.
 */
#include "RecordWindowChecks.h"
#include "RecordWindowFixture.h"

#include <BoxAnswerer.h>

#include <dbwidgets/ComboEdit.h>
#include <dbwidgets/DBEdit.h>
#include <records/BuscaCliente.h>
#include <records/Clientes.h>

#include <QPushButton>
#include <QTimer>

using dbwidgets::DBNavigator;
using recordwindows::press;

namespace {

const QString borrowers = QStringLiteral("Cliente.DB");

// The stored borrowers' names, in the file's order.
QStringList storedNames(const datafolder::DataFolder& folder)
{
    QStringList names;
    for (const QString& record : folder.contents(borrowers))
        names << record.section(u'|', 0, 0).section(u'=', 1);
    return names;
}

} // namespace

class ClientesTest : public recordwindows::RecordWindowTest {
    Q_OBJECT

public:
    ClientesTest()
        : RecordWindowTest(true)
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
    void searchButton();
    void navigatorShowsEveryButton();
    void tabOrder();
    void enterKeyRule_data();
    void enterKeyRule();
    void typingRefusedUntilInsere();
    void longNameStoredCut();
    void focusGoesToNameAfterEveryButton_data();
    void focusGoesToNameAfterEveryButton();
    void failedPostKeepsEditAndFocus_data();
    void failedPostKeepsEditAndFocus();
    void refusedDateKeepsTheFocus_data();
    void refusedDateKeepsTheFocus();
    void deleteAnsweredCancelKeepsBorrowerAndMovesFocus();
    void deleteAnsweredOkDeletes();
    void searchShowsTheBorrowerFound_data();
    void searchShowsTheBorrowerFound();
    void closingEnablesButtonThenMenuItemAndKeepsTheEdit();
    void minimisedWindowOpensMinimised();

private:
    // Owns the search dialog for one test; the global BuscaClienteForm only borrows it.
    std::unique_ptr<TBuscaClienteForm> m_search;
};

void ClientesTest::init()
{
    // The base set-up runs first, so the dialog is built on a fixture that is already in place.
    RecordWindowTest::init();
    m_search = std::make_unique<TBuscaClienteForm>();
    BuscaClienteForm = m_search.get();
}

void ClientesTest::cleanup()
{
    RecordWindowTest::cleanup();
    // The global pointer is cleared before its dialog is destroyed, so it never points at a
    // deleted form.
    BuscaClienteForm = nullptr;
    m_search.reset();
}

void ClientesTest::frame()
{
    TClientesForm* form = m_fixture->open<TClientesForm>();
    recordwindows::checkFrame(form, QStringLiteral("ClientesForm"), QStringLiteral("Clientes"), QSize(450, 230));
    // A QCOMPARE that fails inside a helper leaves only the helper. The test has to ask for the
    // failure itself and return, or it would go on with a window already known to be wrong.
    if (QTest::currentTestFailed())
        return;
    recordwindows::checkNavigatorPanel(form, form->DBNavigator1, QRect(0, 0, 450, 41), &DataModulo->DS_Cliente);
    if (QTest::currentTestFailed())
        return;
    // This window leaves the delete question to the navigator, which is the "Delete record?" box
    // the delete tests answer.
    QVERIFY(form->DBNavigator1->confirmDelete());
    // The window shows the table's current record: the first by name.
    QCOMPARE(form->DBEdit1->text(), QStringLiteral("Ana Souza"));
}

void ClientesTest::edits_data()
{
    recordwindows::EditPlacement::addColumns();
    // A fresh QLineEdit gives Qt's own default limit, so these rows say "no limit set by the
    // window" without naming a number.
    const int unlimited = QLineEdit().maxLength();
    QTest::newRow("Nome") << "DBEdit1" << QRect(64, 48, 244, 21) << "Nome" << unlimited;
    QTest::newRow("Endereço") << "DBEdit2" << QRect(64, 72, 244, 21) << "Endereco" << unlimited;
    QTest::newRow("Bairro") << "DBEdit3" << QRect(64, 96, 184, 21) << "Bairro" << unlimited;
    QTest::newRow("Cidade") << "DBEdit4" << QRect(64, 120, 257, 21) << "Cidade" << unlimited;
    // The rows with a real limit are the short fixed forms: two letters here, nine characters for
    // Cep, and eight for the dates, as in 31/02/99 with its two slashes.
    QTest::newRow("UF") << "DBEdit5" << QRect(64, 144, 25, 21) << "UF" << 2;
    QTest::newRow("Cep") << "DBEdit6" << QRect(120, 144, 58, 21) << "Cep" << 9;
    // The edit captioned CPF is bound to the field named CGC; the row name follows the caption and
    // the fourth column the field.
    QTest::newRow("CPF") << "DBEdit11" << QRect(208, 144, 112, 21) << "CGC" << unlimited;
    QTest::newRow("Nascimento") << "DBEdit7" << QRect(64, 168, 64, 21) << "Nascimento" << 8;
    QTest::newRow("Cadastro") << "DBEdit8" << QRect(208, 168, 64, 21) << "Cadastro" << 8;
    QTest::newRow("Telefone") << "DBEdit9" << QRect(347, 168, 88, 21) << "Telefone" << unlimited;
    QTest::newRow("Fax") << "DBEdit10" << QRect(64, 192, 88, 21) << "Fax" << unlimited;
    QTest::newRow("E-mail") << "DBEdit12" << QRect(208, 192, 228, 21) << "E-mail" << unlimited;
}

void ClientesTest::edits()
{
    recordwindows::EditPlacement::checkRow(m_fixture->open<TClientesForm>(), &DataModulo->DS_Cliente);
}

void ClientesTest::labels_data()
{
    recordwindows::LabelPlacement::addColumns();
    QTest::newRow("Nome") << "Nome"
                          << "DBEdit1";
    QTest::newRow("Endereço") << "Endereço"
                              << "DBEdit2";
    QTest::newRow("Bairro") << "Bairro"
                            << "DBEdit3";
    QTest::newRow("Cidade") << "Cidade"
                            << "DBEdit4";
    QTest::newRow("UF") << "UF"
                        << "DBEdit5";
    QTest::newRow("Cep") << "Cep"
                         << "DBEdit6";
    // The third part of the pair is in edits_data: DBEdit11, which this caption belongs to, shows
    // the field CGC.
    QTest::newRow("CPF shows CGC") << "CPF"
                                   << "DBEdit11";
    QTest::newRow("Nascimento") << "Nascimento"
                                << "DBEdit7";
    QTest::newRow("Cadastro") << "Cadastro"
                              << "DBEdit8";
    QTest::newRow("Telefone") << "Telefone"
                              << "DBEdit9";
    QTest::newRow("Fax") << "Fax"
                         << "DBEdit10";
    QTest::newRow("E-mail") << "E-mail"
                            << "DBEdit12";
}

void ClientesTest::labels()
{
    TClientesForm* form = m_fixture->open<TClientesForm>();
    // The total guards against a label that no row describes, since checkRow looks at one row's
    // label at a time.
    QCOMPARE(form->findChildren<QLabel*>().size(), 12);
    recordwindows::LabelPlacement::checkRow(form);
}

void ClientesTest::searchButton()
{
    TClientesForm* form = m_fixture->open<TClientesForm>();
    QCOMPARE(form->BitBtn1->geometry(), QRect(312, 48, 23, 21));
    QCOMPARE(form->BitBtn1->toolTip(), QStringLiteral("Clique aqui para efetuar uma busca"));
    QVERIFY(!form->BitBtn1->icon().isNull());
    QVERIFY(form->BitBtn1->text().isEmpty());
    QVERIFY(form->BitBtn1->focusPolicy() & Qt::TabFocus);
}

void ClientesTest::navigatorShowsEveryButton()
{
    TClientesForm* form = m_fixture->open<TClientesForm>();
    QCOMPARE(recordwindows::visibleButtons(form->DBNavigator1), recordwindows::everyNavigatorButton());
}

void ClientesTest::tabOrder()
{
    TClientesForm* form = m_fixture->open<TClientesForm>();
    // The chain is not in number order: DBEdit11 comes between DBEdit6 and DBEdit7, because it
    // sits beside Cep. Panel1 is part of the chain although Enter passes over it, as the last row
    // of enterKeyRule_data shows.
    QCOMPARE(recordwindows::focusChain(form, form->DBEdit1),
        (QStringList{"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "DBEdit11", "DBEdit7", "DBEdit8",
            "DBEdit9", "DBEdit10", "DBEdit12", "Panel1", "BitBtn1"}));
}

void ClientesTest::enterKeyRule_data()
{
    // The rows are the places where a simple guess would go wrong: the search button lies next to
    // the name yet is not the next stop, DBEdit11 breaks the numbering, and the panel stands
    // between the last edit and the button.
    recordwindows::EnterKeyStep::addColumns();
    QTest::newRow("Nome to Endereço, not to the search button beside it") << "DBEdit1"
                                                                          << "DBEdit2";
    QTest::newRow("Cep to CPF") << "DBEdit6"
                                << "DBEdit11";
    QTest::newRow("CPF to Nascimento") << "DBEdit11"
                                       << "DBEdit7";
    QTest::newRow("Telefone to Fax") << "DBEdit9"
                                     << "DBEdit10";
    QTest::newRow("E-mail past the panel to the search button") << "DBEdit12"
                                                                << "BitBtn1";
}

void ClientesTest::enterKeyRule()
{
    TClientesForm* form = m_fixture->open<TClientesForm>();
    recordwindows::EnterKeyStep::checkRow(form, form->DBNavigator1);
}

void ClientesTest::typingRefusedUntilInsere()
{
    TClientesForm* form = m_fixture->open<TClientesForm>();
    // While the table is only browsing, the keys must leave "Ana Souza" in the edit; the same edit
    // accepts text once Insere has been pressed.
    recordwindows::checkTypingRefused(
        form->DBEdit1, QStringLiteral("Ze"), QStringLiteral("Ana Souza"), DataModulo->Cliente);
    if (QTest::currentTestFailed())
        return;

    press(form->DBNavigator1, DBNavigator::Insert);
    QVERIFY(form->DBEdit1->text().isEmpty());
    QTest::keyClicks(form->DBEdit1, QStringLiteral("Ze Ramos"));
    press(form->DBNavigator1, DBNavigator::Post);
    // The new record is the last one in the file, and after the post the window stays on it
    // instead of going back to the first borrower.
    QCOMPARE(storedNames(m_fixture->folder).last(), QStringLiteral("Ze Ramos"));
    QCOMPARE(form->DBEdit1->text(), QStringLiteral("Ze Ramos"));
}

void ClientesTest::longNameStoredCut()
{
    TClientesForm* form = m_fixture->open<TClientesForm>();
    // The name has 52 characters. The edit takes them all, and the post keeps the first 40, which
    // end in "Oliveira Pere", without showing an error.
    const QString name = QStringLiteral("Maria Aparecida dos Santos Oliveira Pereira da Silva");
    press(form->DBNavigator1, DBNavigator::Insert);
    QTest::keyClicks(form->DBEdit1, name);
    QCOMPARE(form->DBEdit1->text(), name);
    press(form->DBNavigator1, DBNavigator::Post);
    QCOMPARE(storedNames(m_fixture->folder).last(), name.left(40));
    QVERIFY(recordwindows::takeErrors().isEmpty());
}

void ClientesTest::focusGoesToNameAfterEveryButton_data()
{
    recordwindows::FocusAfterEveryButton::addColumns();
    using Buttons = recordwindows::FocusAfterEveryButton::Buttons;
    // The order gives every button somewhere to go. With Ana, Bruno and Carla sorted by name, Next
    // leads to Bruno, Last to Carla, Prior back to Bruno and First to Ana.
    QTest::newRow("Próximo, Último, Anterior, Primeiro")
        << Buttons{DBNavigator::Next, DBNavigator::Last, DBNavigator::Prior, DBNavigator::First};
    // Cancela and Confirma need a pending insert or edit, so each follows the button that starts
    // one.
    QTest::newRow("Insere, Cancela") << Buttons{DBNavigator::Insert, DBNavigator::Cancel};
    QTest::newRow("Edita, Confirma") << Buttons{DBNavigator::Edit, DBNavigator::Post};
}

void ClientesTest::focusGoesToNameAfterEveryButton()
{
    TClientesForm* form = m_fixture->open<TClientesForm>();
    recordwindows::FocusAfterEveryButton::checkRow(form, form->DBNavigator1, form->DBEdit9, form->DBEdit1);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(recordwindows::takeErrors().isEmpty());
}

void ClientesTest::failedPostKeepsEditAndFocus_data()
{
    // The two ways differ in what happens to the focus: click() runs the button's action with no
    // mouse press, while a real press could take the focus out of the date before the post is
    // tried.
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("the button's action") << false;
    QTest::newRow("a mouse click") << true;
}

void ClientesTest::failedPostKeepsEditAndFocus()
{
    QFETCH(bool, byMouse);
    TClientesForm* form = m_fixture->open<TClientesForm>();
    press(form->DBNavigator1, DBNavigator::Edit);
    form->DBEdit7->setFocus();
    // The cursor goes to the start without selecting, so the six digits fill the date from its
    // first position: 310299 becomes 31/02/99, a day that February does not have.
    form->DBEdit7->home(false);
    QTest::keyClicks(form->DBEdit7, QStringLiteral("310299"));
    if (byMouse)
        press(form->DBNavigator1, DBNavigator::Post);
    else
        form->DBNavigator1->button(DBNavigator::Post)->click();
    QCOMPARE(form->focusWidget(), form->DBEdit7);
    // Comparing the whole list also proves that the error was shown once and not a second time
    // when the focus tried to leave the edit.
    QCOMPARE(recordwindows::takeErrors(), QStringList{QStringLiteral("'31/02/99' is not a valid date")});
    QCOMPARE(DataModulo->Cliente.state(), dataset::Table::State::Edit);
    QCOMPARE(form->DBEdit7->text(), QStringLiteral("31/02/99"));
}

void ClientesTest::refusedDateKeepsTheFocus_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::newRow("the next edit") << "DBEdit8";
    QTest::newRow("the search button") << "BitBtn1";
}

// A birth date the field refuses: a click elsewhere in the window shows the
// error once and leaves the focus in the date, and the click does nothing.
void ClientesTest::refusedDateKeepsTheFocus()
{
    QFETCH(QString, clicked);
    TClientesForm* form = m_fixture->open<TClientesForm>();
    press(form->DBNavigator1, DBNavigator::Edit);
    QTest::mouseClick(form->DBEdit7, Qt::LeftButton);
    form->DBEdit7->home(false);
    QTest::keyClicks(form->DBEdit7, QStringLiteral("999999"));
    bool searched = false;
    // If the click did open the search dialog, its modal loop would run this timer, which notes
    // the fact and closes the dialog so that the test cannot hang. The lambda writes to a local by
    // reference and so has to run before the test returns.
    QTimer::singleShot(0, this, [&] {
        searched = m_search->isVisible();
        m_search->close();
    });
    QTest::mouseClick(form->findChild<QWidget*>(clicked), Qt::LeftButton);
    // The focus may come back through a queued event, so the comparison is repeated for a while
    // instead of being made once.
    QTRY_COMPARE(form->focusWidget(), form->DBEdit7);
    // QTRY_COMPARE can succeed at once without running the event loop. Handling the pending events
    // here lets the timer fire before searched is read.
    QCoreApplication::processEvents();
    QVERIFY(!searched);
    QCOMPARE(recordwindows::takeErrors(), QStringList{QStringLiteral("'99/99/99' is not a valid date")});
    // The refused text stays selected, so the next key typed replaces it.
    QCOMPARE(form->DBEdit7->selectedText(), QStringLiteral("99/99/99"));
    QCOMPARE(DataModulo->Cliente.state(), dataset::Table::State::Edit);
}

void ClientesTest::deleteAnsweredCancelKeepsBorrowerAndMovesFocus()
{
    TClientesForm* form = m_fixture->open<TClientesForm>();
    testsupport::BoxAnswerer boxes;
    // The answer is chosen before the click, because the box is modal and the click does not
    // return until the box is closed.
    boxes.cancel();
    form->DBEdit4->setFocus();
    press(form->DBNavigator1, DBNavigator::Delete);
    recordwindows::checkOneQuestion(boxes.takeSeen(), QStringLiteral("Confirm"), QStringLiteral("Delete record?"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(storedNames(m_fixture->folder).size(), 3);
    QCOMPARE(form->DBEdit1->text(), QStringLiteral("Ana Souza"));
    // The focus leaves DBEdit4 for the name even though nothing was deleted.
    QCOMPARE(form->focusWidget(), form->DBEdit1);
}

void ClientesTest::deleteAnsweredOkDeletes()
{
    TClientesForm* form = m_fixture->open<TClientesForm>();
    testsupport::BoxAnswerer boxes;
    boxes.ok();
    press(form->DBNavigator1, DBNavigator::Delete);
    QCOMPARE(boxes.takeSeen().size(), 1);
    // Deleting the current record, Ana Souza, leaves the other two in file order, while the window
    // moves to the next by name, Bruno Lima.
    QCOMPARE(storedNames(m_fixture->folder), (QStringList{QStringLiteral("Carla Dias"), QStringLiteral("Bruno Lima")}));
    QCOMPARE(form->DBEdit1->text(), QStringLiteral("Bruno Lima"));
}

void ClientesTest::searchShowsTheBorrowerFound_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("a click on the button") << false;
    QTest::newRow("Enter on the focused button") << true;
}

void ClientesTest::searchShowsTheBorrowerFound()
{
    QFETCH(bool, byEnter);
    TClientesForm* form = m_fixture->open<TClientesForm>();
    bool shownModal = false;
    // The click further down returns only after the dialog closes, so the dialog has to be worked
    // from a timer that fires inside its modal loop. "Car" is enough to find Carla Dias.
    QTimer::singleShot(0, this, [&] {
        shownModal = m_search->isVisible() && m_search->isModal();
        m_search->ComboEdit1->setText(QStringLiteral("Car"));
        QTest::mouseClick(m_search->ComboEdit1->button(), Qt::LeftButton);
    });
    if (byEnter) {
        form->BitBtn1->setFocus();
        QTest::keyClick(form->BitBtn1, Qt::Key_Return);
    } else {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    }
    QVERIFY(shownModal);
    // The timer never closes the dialog, so it must have closed itself once the borrower was
    // found.
    QVERIFY(!m_search->isVisible());
    QCOMPARE(form->DBEdit1->text(), QStringLiteral("Carla Dias"));
}

void ClientesTest::closingEnablesButtonThenMenuItemAndKeepsTheEdit()
{
    TClientesForm* form = m_fixture->open<TClientesForm>();
    press(form->DBNavigator1, DBNavigator::Edit);
    form->DBEdit4->setFocus();
    QTest::keyClicks(form->DBEdit4, QStringLiteral("Londrina"));
    // The string gives the expected order in which closing enables the two ways to open the
    // window: the button first, then the menu item.
    m_fixture->checkClosingEnablesCommand(form, QStringLiteral("button;menu item"));
    if (QTest::currentTestFailed())
        return;
    // Closing neither posts nor cancels. The edit belongs to the table, which outlives the window.
    QCOMPARE(DataModulo->Cliente.state(), dataset::Table::State::Edit);
    QCOMPARE(storedNames(m_fixture->folder).size(), 3);

    form = m_fixture->open<TClientesForm>();
    // The reopened window finds the table still in its edit state, so Confirma and Cancela are
    // enabled at once and the typed city is shown.
    QVERIFY(form->DBNavigator1->button(DBNavigator::Post)->isEnabled());
    QVERIFY(form->DBNavigator1->button(DBNavigator::Cancel)->isEnabled());
    QCOMPARE(form->DBEdit1->text(), QStringLiteral("Ana Souza"));
    QCOMPARE(form->DBEdit4->text(), QStringLiteral("Londrina"));
}

void ClientesTest::minimisedWindowOpensMinimised()
{
    m_fixture->checkReopensMinimised(m_fixture->open<TClientesForm>(), QStringLiteral("TClientesForm"));
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after it
// or its slots would not link.
TOMARIL_TEST_MAIN(ClientesTest)
#include "tst_clientes.moc"
