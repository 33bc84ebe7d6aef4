/*
 * Tests the library window, whose table starts out empty and whose navigator has no Insere button:
 * Edita begins a record when there is none and edits the present one otherwise. Some tests open
 * the window on the empty table; those that need something to edit or delete call
 * openWithRecord(), which replaces the data module first. The table lives in that module and
 * outlasts the window, so an edit left unfinished is still there when the window opens again.
 * Tests of placement, Enter and focus hand their data rows to the shared check structs.
 */
#include "RecordWindowChecks.h"
#include "RecordWindowFixture.h"

#include <BoxAnswerer.h>

#include <dbwidgets/DBEdit.h>
#include <records/Biblioteca.h>

using dbwidgets::DBNavigator;
using recordwindows::press;

namespace {

const QString library = QStringLiteral("Biblioteca.db");

// The typing test counts on the city being Curitiba, and the closing test on the address being
// left out, so that its edit starts empty.
QVariantList libraryRecord(const QString& name)
{
    return datafolder::record(QStringLiteral("Biblioteca"),
        {{QStringLiteral("Nome"), name}, {QStringLiteral("Cidade"), QStringLiteral("Curitiba")}});
}

} // namespace

class BibliotecaTest : public recordwindows::RecordWindowTest {
    Q_OBJECT

public:
    // True adds the toolbar button, whose enabling the closing test expects ahead of the menu
    // item's.
    BibliotecaTest()
        : RecordWindowTest(true)
    {
    }

private Q_SLOTS:
    void frame();
    void edits_data();
    void edits();
    void labels_data();
    void labels();
    void navigatorShowsOnlyItsFourButtons();
    void tabOrder();
    void enterKeyRule_data();
    void enterKeyRule();
    void enterSkipsDisabledEdit();
    void typingRefusedUntilEdita();
    void focusGoesToNameAfterEveryButton_data();
    void focusGoesToNameAfterEveryButton();
    void emptyTableEditaStartsTheRecord();
    void deleteAnsweredCancelKeepsRecordAndMovesFocus();
    void deleteAnsweredOkDeletes();
    void closingEnablesButtonThenMenuItemAndKeepsTheEdit();
    void minimisedWindowOpensMinimised();

private:
    TBibliotecaForm* openWithRecord();
};

// Must run before any window is open, as it replaces the data module the window would be bound to.
// The old module goes first, the record is added while no module has the folder open, and the new
// module then reads it. DataModulo has to be set again before the window opens, since it would
// otherwise still point to the module just destroyed.
TBibliotecaForm* BibliotecaTest::openWithRecord()
{
    m_fixture->module.reset();
    m_fixture->folder.files.append(library, {libraryRecord(QStringLiteral("Biblioteca Central"))});
    m_fixture->module = m_fixture->folder.makeModule();
    DataModulo = m_fixture->module.get();
    return m_fixture->open<TBibliotecaForm>();
}

void BibliotecaTest::frame()
{
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    recordwindows::checkFrame(form, QStringLiteral("BibliotecaForm"), QStringLiteral("Biblioteca"), QSize(376, 192));
    if (QTest::currentTestFailed())
        return;
    recordwindows::checkNavigatorPanel(form, form->DBNavigator1, QRect(0, 0, 376, 36), &DataModulo->DS_Biblioteca);
    if (QTest::currentTestFailed())
        return;
    // The navigator asks before deleting, which is where the "Delete record?" box of the delete
    // tests comes from.
    QVERIFY(form->DBNavigator1->confirmDelete());
}

void BibliotecaTest::edits_data()
{
    recordwindows::EditPlacement::addColumns();
    QTest::newRow("Nome") << "DBEdit1" << QRect(64, 59, 244, 21) << "Nome" << 40;
    QTest::newRow("Endereço") << "DBEdit2" << QRect(64, 80, 244, 21) << "Endereco" << 40;
    QTest::newRow("Bairro") << "DBEdit3" << QRect(64, 104, 184, 21) << "Bairro" << 30;
    QTest::newRow("Cidade") << "DBEdit4" << QRect(64, 128, 244, 21) << "Cidade" << 40;
    QTest::newRow("UF") << "DBEdit5" << QRect(64, 152, 25, 21) << "UF" << 2;
    // The mask "99999\-999" sets the length.
    QTest::newRow("CEP") << "DBEdit6" << QRect(120, 152, 58, 21) << "CEP" << 9;
}

void BibliotecaTest::edits()
{
    recordwindows::EditPlacement::checkRow(m_fixture->open<TBibliotecaForm>(), &DataModulo->DS_Biblioteca);
}

void BibliotecaTest::labels_data()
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
    QTest::newRow("CEP") << "CEP"
                         << "DBEdit6";
}

void BibliotecaTest::labels()
{
    recordwindows::LabelPlacement::checkRow(m_fixture->open<TBibliotecaForm>());
}

// The four moving buttons and Insere are hidden. A first record can still be made, as
// emptyTableEditaStartsTheRecord() shows.
void BibliotecaTest::navigatorShowsOnlyItsFourButtons()
{
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    QCOMPARE(recordwindows::visibleButtons(form->DBNavigator1),
        (QStringList{QStringLiteral("nbDelete=Apaga"), QStringLiteral("nbEdit=Edita"),
            QStringLiteral("nbPost=Confirma"), QStringLiteral("nbCancel=Cancela")}));
}

void BibliotecaTest::tabOrder()
{
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    // The chain lists children of the window whether or not they take focus, so Panel1 appears
    // although Tab passes over it. The navigator is missing because its parent is the panel, and
    // its own focus policy is checked separately.
    QCOMPARE(recordwindows::focusChain(form, form->DBEdit1),
        (QStringList{"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "Panel1"}));
    QCOMPARE(form->DBNavigator1->focusPolicy(), Qt::NoFocus);
}

void BibliotecaTest::enterKeyRule_data()
{
    recordwindows::EnterKeyStep::addColumns();
    QTest::newRow("Nome to Endereço") << "DBEdit1"
                                      << "DBEdit2";
    QTest::newRow("Endereço to Bairro") << "DBEdit2"
                                        << "DBEdit3";
    QTest::newRow("UF to CEP") << "DBEdit5"
                               << "DBEdit6";
    // Panel1 follows DBEdit6 in the chain but takes no focus, so the search goes on past it and
    // wraps round to the first edit.
    QTest::newRow("CEP past the panel back to Nome") << "DBEdit6"
                                                     << "DBEdit1";
}

void BibliotecaTest::enterKeyRule()
{
    // The step presses Edita first; with a record present that edits it instead of starting a new
    // one.
    TBibliotecaForm* form = openWithRecord();
    recordwindows::EnterKeyStep::checkRow(form, form->DBNavigator1);
}

// Enter must pass over an edit that cannot take the focus: from DBEdit1 it lands on DBEdit3, as
// DBEdit2 is disabled. This uses the keypad's Enter, where the table of steps uses Return, and the
// table is not being edited, so the rule holds for both keys and outside an edit.
void BibliotecaTest::enterSkipsDisabledEdit()
{
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    form->DBEdit2->setEnabled(false);
    form->DBEdit1->setFocus();
    QTest::keyClick(form->DBEdit1, Qt::Key_Enter);
    QCOMPARE(form->focusWidget(), form->DBEdit3);
}

void BibliotecaTest::typingRefusedUntilEdita()
{
    TBibliotecaForm* form = openWithRecord();
    recordwindows::checkTypingRefused(
        form->DBEdit4, QStringLiteral("x"), QStringLiteral("Curitiba"), DataModulo->Biblioteca);
    if (QTest::currentTestFailed())
        return;

    press(form->DBNavigator1, DBNavigator::Edit);
    // Edita has moved the focus to the name, so it is brought back to the city before typing. The
    // cursor then goes to the end, so that " PR" is added to "Curitiba".
    form->DBEdit4->setFocus();
    form->DBEdit4->end(false);
    QTest::keyClicks(form->DBEdit4, QStringLiteral(" PR"));
    press(form->DBNavigator1, DBNavigator::Post);
    QCOMPARE(DataModulo->BibliotecaCidade.asString(), QStringLiteral("Curitiba PR"));
}

void BibliotecaTest::focusGoesToNameAfterEveryButton_data()
{
    recordwindows::FocusAfterEveryButton::addColumns();
    using Buttons = recordwindows::FocusAfterEveryButton::Buttons;
    QTest::newRow("Edita") << Buttons{DBNavigator::Edit};
    // Cancela and Confirma need an edit under way, so each of these rows presses Edita first. The
    // focus is checked after both presses.
    QTest::newRow("Edita, Cancela") << Buttons{DBNavigator::Edit, DBNavigator::Cancel};
    QTest::newRow("Edita, Confirma") << Buttons{DBNavigator::Edit, DBNavigator::Post};
}

void BibliotecaTest::focusGoesToNameAfterEveryButton()
{
    TBibliotecaForm* form = openWithRecord();
    // The start, DBEdit5, differs from the target, DBEdit1, so a button that left the focus alone
    // would fail.
    recordwindows::FocusAfterEveryButton::checkRow(form, form->DBNavigator1, form->DBEdit5, form->DBEdit1);
}

// Walks through making the very first record: with an empty table Apaga is disabled but Edita is
// not, and pressing it puts the table into Insert, not Edit. After Confirma one record is stored
// and Apaga becomes available.
void BibliotecaTest::emptyTableEditaStartsTheRecord()
{
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    QVERIFY(!form->DBNavigator1->button(DBNavigator::Delete)->isEnabled());
    QVERIFY(form->DBNavigator1->button(DBNavigator::Edit)->isEnabled());

    press(form->DBNavigator1, DBNavigator::Edit);
    QCOMPARE(DataModulo->Biblioteca.state(), dataset::Table::State::Insert);
    QTest::keyClicks(form->DBEdit1, QStringLiteral("Biblioteca do Bairro"));
    form->DBEdit6->setFocus();
    // The mask gives the edit fixed positions, so typing has to begin at the first one for the
    // digits to fall into place.
    form->DBEdit6->home(false);
    // Only the eight digits are typed; the mask supplies the hyphen, and 80010-000 is what gets
    // stored.
    QTest::keyClicks(form->DBEdit6, QStringLiteral("80010000"));
    press(form->DBNavigator1, DBNavigator::Post);

    QCOMPARE(m_fixture->folder.contents(library).size(), 1);
    // Nome is the first field of a stored record and CEP the last, so checking both ends leaves
    // the fields between them open.
    QVERIFY(m_fixture->folder.contents(library).first().startsWith(QStringLiteral("Nome=Biblioteca do Bairro|")));
    QVERIFY(m_fixture->folder.contents(library).first().endsWith(QStringLiteral("|CEP=80010-000")));
    QVERIFY(form->DBNavigator1->button(DBNavigator::Delete)->isEnabled());
    QVERIFY(recordwindows::takeErrors().isEmpty());
}

void BibliotecaTest::deleteAnsweredCancelKeepsRecordAndMovesFocus()
{
    TBibliotecaForm* form = openWithRecord();
    testsupport::BoxAnswerer boxes;
    boxes.cancel();
    // Starts away from the name, so the last check proves that even a cancelled delete moves the
    // focus there.
    form->DBEdit3->setFocus();
    press(form->DBNavigator1, DBNavigator::Delete);

    const QList<testsupport::BoxAnswerer::SeenBox> seen = boxes.takeSeen();
    recordwindows::checkOneQuestion(seen, QStringLiteral("Confirm"), QStringLiteral("Delete record?"));
    if (QTest::currentTestFailed())
        return;
    // Reading seen[0] is possible because the test has already ended if there was not exactly one
    // box.
    QCOMPARE(seen[0].icon, QMessageBox::Question);
    QCOMPARE(seen[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(m_fixture->folder.contents(library).size(), 1);
    QCOMPARE(form->DBEdit1->text(), QStringLiteral("Biblioteca Central"));
    QCOMPARE(form->focusWidget(), form->DBEdit1);
}

void BibliotecaTest::deleteAnsweredOkDeletes()
{
    TBibliotecaForm* form = openWithRecord();
    testsupport::BoxAnswerer boxes;
    boxes.ok();
    press(form->DBNavigator1, DBNavigator::Delete);
    QCOMPARE(boxes.takeSeen().size(), 1);
    // Deleting the only record brings back the empty table: nothing stored, a blank name and Apaga
    // disabled again.
    QVERIFY(m_fixture->folder.contents(library).isEmpty());
    QVERIFY(form->DBEdit1->text().isEmpty());
    QVERIFY(!form->DBNavigator1->button(DBNavigator::Delete)->isEnabled());
}

void BibliotecaTest::closingEnablesButtonThenMenuItemAndKeepsTheEdit()
{
    TBibliotecaForm* form = openWithRecord();
    press(form->DBNavigator1, DBNavigator::Edit);
    form->DBEdit2->setFocus();
    // Typed but never posted, so what the second window shows can come only from the edit still
    // open in the table.
    QTest::keyClicks(form->DBEdit2, QStringLiteral("Rua XV"));
    m_fixture->checkClosingEnablesCommand(form, QStringLiteral("button;menu item"));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(DataModulo->Biblioteca.state(), dataset::Table::State::Edit);

    // The closed window has been deleted, so the pointer is set to the new one before anything
    // else uses it.
    form = m_fixture->open<TBibliotecaForm>();
    QVERIFY(form->DBNavigator1->button(DBNavigator::Post)->isEnabled());
    QVERIFY(form->DBNavigator1->button(DBNavigator::Cancel)->isEnabled());
    QCOMPARE(form->DBEdit2->text(), QStringLiteral("Rua XV"));
}

void BibliotecaTest::minimisedWindowOpensMinimised()
{
    // The form's type is known here, so the overload that reopens the same class by itself will
    // do.
    m_fixture->checkReopensMinimised(m_fixture->open<TBibliotecaForm>(), QStringLiteral("TBibliotecaForm"));
}

TOMARIL_TEST_MAIN(BibliotecaTest)
#include "tst_biblioteca.moc"
