/*
 * Exercises the book window against a real Livro table, and checks how its two style boxes, the
 * author box, the navigator and the search dialog read and write a book. Each test starts from the
 * sample folder enlarged by addCatalogue, usually places the shared table on a known title with
 * goToBook, and then opens the window, which shows whatever record the table stands on. Input goes
 * through press and choose, and results are read from the controls, the DataModulo fields and the
 * stored records. Some tests count on the position of a book in the file, so the order in which
 * the catalogue is added matters. After each test cleanup takes the windows, the dialog and the
 * data module down in that order and demands that no error was left over.
 */
#include "RecordWindowChecks.h"
#include "RecordWindowFixture.h"

#include <BoxAnswerer.h>

#include <records/BuscaTitulo.h>
#include <records/Livro.h>

#include <dataset/Table.h>
#include <dbwidgets/ComboEdit.h>
#include <dbwidgets/DBEdit.h>
#include <dbwidgets/DBLookupComboBox.h>
#include <dbwidgets/DBNavigator.h>
#include <dbwidgets/DBRichEdit.h>
#include <dbwidgets/IniFile.h>
#include <dbwidgets/LookupCombo.h>

#include <QAbstractItemView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

using dbwidgets::DBNavigator;
using dbwidgets::LookupComboBase;
using recordwindows::Fixture;
using State = dataset::Table::State;

namespace {

// Builds a QString from UTF-8 bytes. It serves field names as well as values, so the source has to
// stay in UTF-8 or a name such as "Título" would no longer match its column.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Adds to the sample folder a third style and three books that name authors
// and styles: known ones, and ones that no list holds.
void addCatalogue(datafolder::DataFolder& folder)
{
    using datafolder::record;
    // No code is given for the new style; the tests expect it to be stored under 3, after Romance
    // with 1 and Poesia with 2.
    const datafolder::Values conto{{QStringLiteral("Estilo"), QStringLiteral("Conto")}};
    // The complete book: its style name and code agree, it is on loan, and it has a comment for
    // the Enter test. CAutor is left out, and authorChoiceWritesOnlyWhileEditing relies on its
    // being blank.
    const datafolder::Values memorias{
        {text("Título"), text("Memórias Póstumas")},
        {QStringLiteral("Localizacao"), QStringLiteral("A-01")},
        {QStringLiteral("NomeAutor"), QStringLiteral("Machado de Assis")},
        {QStringLiteral("NomeEstilo"), QStringLiteral("Romance")},
        {QStringLiteral("CEstilo"), QStringLiteral("1")},
        {QStringLiteral("Retirada"), true},
        {QStringLiteral("Editora"), QStringLiteral("Garnier")},
        {QStringLiteral("Aquisicao"), QDate(2021, 3, 5)},
        {QStringLiteral("Comentarios"), QStringLiteral("Ao verme que primeiro roeu")},
    };
    // The book with a known author and style that is not on loan. By title it has neighbours on
    // both sides, so all four movement buttons are enabled on it.
    const datafolder::Values guarani{
        {text("Título"), QStringLiteral("O Guarani")},
        {QStringLiteral("NomeAutor"), text("José de Alencar")},
        {QStringLiteral("NomeEstilo"), QStringLiteral("Poesia")},
        {QStringLiteral("CEstilo"), QStringLiteral("2")},
        {QStringLiteral("Retirada"), false},
    };
    // Author, style name and code 9 are all absent from the lists, and Retirada is not set, which
    // makes it null and not false.
    const datafolder::Values ubirajara{
        {text("Título"), QStringLiteral("Ubirajara")},
        {QStringLiteral("NomeAutor"), text("Gonçalves Dias")},
        {QStringLiteral("NomeEstilo"), text("Épico")},
        {QStringLiteral("CEstilo"), QStringLiteral("9")},
    };
    folder.files.append(QStringLiteral("Estilo.db"), {record(QStringLiteral("Estilo"), conto)});
    const QString book = QStringLiteral("Livro");
    // The sample already holds three books at positions 0 to 2, so these land at 3, 4 and 5. Tests
    // read stored[3] for "Memórias Póstumas" and [4] for "O Guarani"; adding a book before them
    // would shift those numbers.
    folder.files.append(
        QStringLiteral("Livro.DB"), {record(book, memorias), record(book, guarani), record(book, ubirajara)});
}

} // namespace

class LivroTest : public recordwindows::RecordWindowTest {
    Q_OBJECT

public:
    LivroTest()
        : RecordWindowTest(true, addCatalogue)
    {
    }

private Q_SLOTS:
    void init();
    void cleanup();

    void frame();
    void controls_data();
    void controls();
    void labels_data();
    void labels();
    void codeComboLiesUnderTheNameCombo();
    void tabOrder();
    void enterKeyRule_data();
    void enterKeyRule();
    void enterInTheOpenCodeListAccepts();
    void typingRefusedUntilEditOrInsert_data();
    void typingRefusedUntilEditOrInsert();
    void navigatorPutsTheFocusOnLocation_data();
    void navigatorPutsTheFocusOnLocation();
    void failedPostKeepsEditAndFocus();
    void deleteAsksConfirmaExclusao_data();
    void deleteAsksConfirmaExclusao();
    void deletingANewBookCancelsIt();
    void showsTheBook_data();
    void showsTheBook();
    void authorChoiceWritesOnlyWhileEditing();
    void styleChoiceWritesItsOwnField_data();
    void styleChoiceWritesItsOwnField();
    void escapeInTheCodeCombo_data();
    void escapeInTheCodeCombo();
    void renamedAuthorShowsAnEmptyBox();
    void locationCutTo20();
    void valuesThatDoNotFitShowBlankAndStay();
    void searchButtonShowsTheBookFound();
    void closingLeavesTheEditPending();
    void placementKeptBetweenOpenings();

private:
    // Opens the window on the table's current record, so a test that needs a certain book calls
    // goToBook first.
    TLivroForm* open() { return m_fixture->open<TLivroForm>(); }
    static void goToBook(const QString& title);
    static void press(TLivroForm* form, DBNavigator::Button kind);
    static void choose(LookupComboBase* combo, const QString& entry);
    static QString focused(const TLivroForm* form);

    // Owns the dialog that the global BuscaTituloForm points to for the length of one test.
    std::unique_ptr<TBuscaTituloForm> m_search;
};

void LivroTest::init()
{
    RecordWindowTest::init();
    m_search = std::make_unique<TBuscaTituloForm>();
    BuscaTituloForm = m_search.get();
}

// Every test ends without an error shown, its teardown included.
void LivroTest::cleanup()
{
    // The windows go before the search dialog they call, and it before the
    // data module.
    m_fixture->area.reset();
    BuscaTituloForm = nullptr;
    m_search.reset();
    const QStringList errors = m_fixture->tearDown();
    RecordWindowTest::cleanup();
    // The comparison comes last because a failing QCOMPARE returns at once; made any earlier it
    // would skip the base clean-up and disturb the next test.
    QCOMPARE(errors, QStringList());
}

// Moves the table that all windows share, so an open window follows it. A title that is not found
// fails the test, but the QVERIFY leaves only this helper and the caller carries on.
void LivroTest::goToBook(const QString& title)
{
    QVERIFY(DataModulo->Livro.locate(text("Título"), title));
}

void LivroTest::press(TLivroForm* form, DBNavigator::Button kind)
{
    QAbstractButton* button = form->DBNavigator1->button(kind);
    // Qt ignores a click on a disabled button. Without this check a test could press a button that
    // does nothing and still pass, for example where nothing was expected to change.
    QVERIFY(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Opens the combo's list, highlights the entry and accepts it with Enter.
void LivroTest::choose(LookupComboBase* combo, const QString& entry)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F4);
    QVERIFY(combo->view()->isVisible());
    // findText gives -1 for an entry the list does not hold, which would otherwise become an
    // invalid index and leave the old entry highlighted.
    const int row = combo->findText(entry);
    QVERIFY(row >= 0);
    // Setting the view's current index only highlights the row; the Return sent to the view is
    // what accepts it and closes the list.
    combo->view()->setCurrentIndex(combo->model()->index(row, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QVERIFY(!combo->view()->isVisible());
}

QString LivroTest::focused(const TLivroForm* form)
{
    // Asks the form for its own focus child, which is null until some child has had the focus; an
    // empty name then stands for "none".
    return form->focusWidget() ? form->focusWidget()->objectName() : QString();
}

void LivroTest::frame()
{
    TLivroForm* form = open();
    recordwindows::checkFrame(form, QStringLiteral("LivroForm"), QStringLiteral("Livros"), QSize(423, 221));
    if (QTest::currentTestFailed())
        return;

    DBNavigator* navigator = form->DBNavigator1;
    QCOMPARE(navigator->dataSource(), &DataModulo->dsLIVRO);
    // The value sets the nine lowest bits, and the comparison is exact, so a hidden button or an
    // extra one fails it.
    QCOMPARE(navigator->visibleButtons(), DBNavigator::Buttons(0x1ff));
    // The navigator must not ask for itself here, unlike in the borrowers' window. The question
    // comes with its own texts, "ATENÇÃO" and "Confirma Exclusão?", and with both switched on the
    // user would be asked twice.
    QVERIFY(!navigator->confirmDelete());
    QCOMPARE(navigator->button(DBNavigator::Delete)->toolTip(), QStringLiteral("Apaga"));
    QCOMPARE(navigator->button(DBNavigator::Post)->toolTip(), QStringLiteral("Confirma"));

    QCOMPARE(form->BitBtn1->toolTip(), QStringLiteral("Clique aqui para efetuar uma busca"));
    QVERIFY(!form->BitBtn1->icon().isNull());
    // Retirada can be read but not typed into, and its background takes the button colour to show
    // it. Being disabled also keeps it out of the Tab and Enter order.
    QVERIFY(!form->DBEdit3->isEnabled());
    QCOMPARE(form->DBEdit3->palette().color(QPalette::Base), form->DBEdit3->palette().color(QPalette::Button));

    // Only the title, translator and publisher edits limit what is typed.
    QCOMPARE(form->DBEdit4->maxLength(), 40);
    QCOMPARE(form->DBEdit5->maxLength(), 40);
    QCOMPARE(form->DBEdit6->maxLength(), 40);
    // The location edit sets no limit although a post keeps only 20 characters, as locationCutTo20
    // shows.
    QCOMPARE(form->DBEdit1->maxLength(), QLineEdit().maxLength());
    QCOMPARE(form->DBRichEdit1->maxLength(), 100);
    QCOMPARE(form->DBLookupComboBox1->dropDownCount(), 7);
    QCOMPARE(form->DBLookupComboBox2->dropDownCount(), 7);
    QCOMPARE(form->RX02->dropDownCount(), 8);
    // Both style boxes list the same table. This one stores the Codigo and displays the Estilo
    // that goes with it, while DBLookupComboBox2 works with the style's name.
    QCOMPARE(form->RX02->lookupSource(), &DataModulo->dsESTILO);
    QCOMPARE(form->RX02->lookupField(), QStringLiteral("Codigo"));
    QCOMPARE(form->RX02->lookupDisplay(), QStringLiteral("Estilo"));
    QCOMPARE(form->DBLookupComboBox1->listSource(), &DataModulo->dsAUTOR);
    QCOMPARE(form->DBLookupComboBox1->listField(), QStringLiteral("Autor"));
    QCOMPARE(form->DBLookupComboBox2->listSource(), &DataModulo->dsESTILO);
    QCOMPARE(form->DBLookupComboBox2->listField(), QStringLiteral("Estilo"));
    // The style lists show whole names beyond their 81-pixel boxes.
    QVERIFY(form->DBLookupComboBox2->listFitsEntries());
    QVERIFY(form->RX02->listFitsEntries());
}

void LivroTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("field");
    QTest::newRow("Localização") << "DBEdit1" << QRect(66, 41, 124, 21) << "Localizacao";
    QTest::newRow("Autor") << "DBLookupComboBox1" << QRect(240, 40, 177, 21) << "NomeAutor";
    QTest::newRow("Título") << "DBEdit4" << QRect(66, 67, 289, 21) << text("Título");
    QTest::newRow("Tradutor") << "DBEdit5" << QRect(66, 91, 288, 21) << "Tradutor";
    QTest::newRow("Editora") << "DBEdit6" << QRect(65, 115, 289, 21) << "Editora";
    // This box and RX02 overlap almost completely: they have the same size and differ by two
    // pixels across and one down.
    QTest::newRow("Estilo") << "DBLookupComboBox2" << QRect(64, 142, 81, 21) << "NomeEstilo";
    QTest::newRow("Aquisição") << "DBEdit2" << QRect(210, 141, 64, 21) << "Aquisicao";
    QTest::newRow("style code") << "RX02" << QRect(66, 141, 81, 21) << "CEstilo";
    QTest::newRow("Comentários") << "DBRichEdit1" << QRect(66, 168, 249, 49) << "Comentarios";
    QTest::newRow("Retirado") << "DBEdit3" << QRect(330, 141, 71, 21) << "Retirada";
    // An empty field marks a control that shows no single field; the test then stops after the
    // placement.
    QTest::newRow("navigator") << "DBNavigator1" << QRect(0, 0, 423, 33) << "";
    QTest::newRow("search button") << "BitBtn1" << QRect(360, 69, 24, 20) << "";
}

void LivroTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, field);
    TLivroForm* form = open();
    recordwindows::checkPlaced(form, name, geometry);
    if (QTest::currentTestFailed())
        return;
    auto* control = form->findChild<QWidget*>(name);
    if (field.isEmpty())
        return;
    // The three kinds of control are asked separately for their binding. A control of another kind
    // leaves bound empty and source null, so a row that names a field fails instead of passing
    // unnoticed.
    QString bound;
    dataset::DataSource* source = nullptr;
    if (auto* edit = qobject_cast<dbwidgets::DBEdit*>(control)) {
        bound = edit->dataField();
        source = edit->dataSource();
    } else if (auto* rich = qobject_cast<dbwidgets::DBRichEdit*>(control)) {
        bound = rich->dataField();
        source = rich->dataSource();
    } else if (auto* combo = qobject_cast<LookupComboBase*>(control)) {
        bound = combo->dataField();
        source = combo->dataSource();
    }
    QCOMPARE(bound, field);
    QCOMPARE(source, &DataModulo->dsLIVRO);
}

void LivroTest::labels_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("control");
    QTest::newRow("Localização") << text("Localização") << QPoint(2, 47) << "DBEdit1";
    QTest::newRow("Autor") << "Autor" << QPoint(204, 44) << "DBLookupComboBox1";
    QTest::newRow("Título") << text("Título") << QPoint(26, 73) << "DBEdit4";
    QTest::newRow("Tradutor") << "Tradutor" << QPoint(16, 96) << "DBEdit5";
    QTest::newRow("Editora") << "Editora" << QPoint(24, 120) << "DBEdit6";
    QTest::newRow("Estilo") << "Estilo" << QPoint(32, 148) << "DBLookupComboBox2";
    QTest::newRow("Aquisição") << text("Aquisição") << QPoint(154, 147) << "DBEdit2";
    QTest::newRow("Comentários") << text("Comentários") << QPoint(2, 168) << "DBRichEdit1";
    QTest::newRow("Retirado") << "Retirado" << QPoint(282, 147) << "DBEdit3";
}

void LivroTest::labels()
{
    QFETCH(QString, caption);
    QFETCH(QPoint, position);
    QFETCH(QString, control);
    TLivroForm* form = open();
    const QList<QLabel*> all = form->findChildren<QLabel*>();
    // The total catches a label that no row describes.
    QCOMPARE(all.size(), 9);
    QLabel* label = nullptr;
    for (QLabel* candidate : all)
        if (candidate->text() == caption)
            label = candidate;
    QVERIFY(label);
    QCOMPARE(label->pos(), position);
    QCOMPARE(label->font(), form->font());
    // The whole text shows, ending before its control begins.
    QVERIFY(label->width() >= label->sizeHint().width());
    // Checked against the control's left edge, so a longer caption or a larger font that ran into
    // the box would fail even with the position unchanged.
    QVERIFY(label->geometry().right() < form->findChild<QWidget*>(control)->x());
}

void LivroTest::codeComboLiesUnderTheNameCombo()
{
    TLivroForm* form = open();
    // The name combo is on top; of the code combo a strip at its right edge shows.
    QCOMPARE(form->childAt(100, 150), form->DBLookupComboBox2);
    QCOMPARE(form->childAt(146, 150), form->RX02);
    QCOMPARE(form->childAt(100, 141), form->RX02);
}

void LivroTest::tabOrder()
{
    TLivroForm* form = open();
    form->DBEdit1->setFocus();
    QStringList visited{focused(form)};
    // There are ten stops, so ten Tabs from DBEdit1 come back to it, and the eleventh name proves
    // that the circle closes. DBEdit3, being disabled, and the navigator are not among them.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        visited << focused(form);
    }
    QCOMPARE(visited,
        (QStringList{"DBEdit1", "DBLookupComboBox1", "DBEdit4", "DBEdit5", "DBEdit6", "DBLookupComboBox2", "DBEdit2",
            "RX02", "DBRichEdit1", "BitBtn1", "DBEdit1"}));
}

void LivroTest::enterKeyRule_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("Localização to Autor") << "DBEdit1"
                                          << "DBLookupComboBox1";
    QTest::newRow("Título to Tradutor") << "DBEdit4"
                                        << "DBEdit5";
    QTest::newRow("Tradutor to Editora") << "DBEdit5"
                                         << "DBEdit6";
    QTest::newRow("Editora to Estilo") << "DBEdit6"
                                       << "DBLookupComboBox2";
    // Enter does not skip the code box even though it lies almost hidden under the name box; it
    // follows the Tab order, not what is seen.
    QTest::newRow("Aquisição into the style code") << "DBEdit2"
                                                   << "RX02";
    QTest::newRow("style code, list closed, to Comentários") << "RX02"
                                                             << "DBRichEdit1";
    QTest::newRow("Comentários past Retirado and the navigator") << "DBRichEdit1"
                                                                 << "BitBtn1";
    // The two name combos do not pass the focus on, while RX02 does as long as its list is closed.
    QTest::newRow("author combo keeps the focus") << "DBLookupComboBox1"
                                                  << "DBLookupComboBox1";
    QTest::newRow("style name combo keeps the focus") << "DBLookupComboBox2"
                                                      << "DBLookupComboBox2";
}

void LivroTest::enterKeyRule()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    goToBook(text("Memórias Póstumas"));
    TLivroForm* form = open();
    // Editing is switched on so that a stray Enter could do harm: while browsing, a line break or
    // a choice would be refused anyway and the checks below would prove nothing.
    press(form, DBNavigator::Edit);
    auto* input = form->findChild<QWidget*>(from);
    input->setFocus();
    // Confirms the starting point, since an input that refused the focus would make the rows that
    // expect no movement meaningless.
    QCOMPARE(focused(form), from);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(focused(form), to);
    // Swallowed: no line break, no list, no choice.
    QCOMPARE(form->DBRichEdit1->toPlainText(), QStringLiteral("Ao verme que primeiro roeu"));
    QVERIFY(!form->DBLookupComboBox1->view()->isVisible() && !form->RX02->view()->isVisible());
    // The table is in its edit state but unmodified, which shows that Enter wrote to no field at
    // all.
    QVERIFY(!DataModulo->Livro.modified());
}

void LivroTest::enterInTheOpenCodeListAccepts()
{
    goToBook(text("Memórias Póstumas"));
    TLivroForm* form = open();
    press(form, DBNavigator::Edit);
    // With the list open, Enter belongs to the list: it picks the entry and the focus stays, where
    // the same key on the closed box moves on to Comentários. "Conto" is displayed, and its code 3
    // is what gets stored.
    choose(form->RX02, QStringLiteral("Conto"));
    QCOMPARE(focused(form), QStringLiteral("RX02"));
    QCOMPARE(DataModulo->LivroCEstilo.asString(), QStringLiteral("3"));
}

void LivroTest::typingRefusedUntilEditOrInsert_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("Edita") << int(DBNavigator::Edit);
    QTest::newRow("Insere") << int(DBNavigator::Insert);
}

void LivroTest::typingRefusedUntilEditOrInsert()
{
    QFETCH(int, button);
    goToBook(QStringLiteral("O Guarani"));
    TLivroForm* form = open();
    // Runs before any button is pressed, while the table is browsing, and requires the title to
    // stay as it was.
    recordwindows::checkTypingRefused(
        form->DBEdit4, QStringLiteral("xyz"), QStringLiteral("O Guarani"), DataModulo->Livro);
    if (QTest::currentTestFailed())
        return;

    press(form, DBNavigator::Button(button));
    QTest::keyClicks(form->DBEdit4, QStringLiteral("xyz"));
    // Only the ending is compared, so the check fits both rows: after Insere the edit starts out
    // empty, while after Edita the old title may still stand before the typed letters.
    QVERIFY(form->DBEdit4->text().endsWith(QStringLiteral("xyz")));
    press(form, DBNavigator::Post);
    // The table stays on the posted book, so the field can be compared with the edit directly.
    QCOMPARE(DataModulo->LivroTtulo.asString(), form->DBEdit4->text());
    QVERIFY(DataModulo->LivroTtulo.asString().endsWith(QStringLiteral("xyz")));
}

void LivroTest::navigatorPutsTheFocusOnLocation_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("editFirst");
    QTest::newRow("Primeiro") << int(DBNavigator::First) << false;
    QTest::newRow("Anterior") << int(DBNavigator::Prior) << false;
    QTest::newRow("Próximo") << int(DBNavigator::Next) << false;
    QTest::newRow("Último") << int(DBNavigator::Last) << false;
    QTest::newRow("Insere") << int(DBNavigator::Insert) << false;
    QTest::newRow("Edita") << int(DBNavigator::Edit) << false;
    // Confirma and Cancela are enabled only with a change under way, so these two rows start an
    // edit first.
    QTest::newRow("Confirma") << int(DBNavigator::Post) << true;
    QTest::newRow("Cancela") << int(DBNavigator::Cancel) << true;
}

void LivroTest::navigatorPutsTheFocusOnLocation()
{
    QFETCH(int, button);
    QFETCH(bool, editFirst);
    goToBook(QStringLiteral("O Guarani"));
    TLivroForm* form = open();
    if (editFirst)
        DataModulo->Livro.edit();
    // The focus is put on an edit other than the expected one, so that finding it on DBEdit1
    // proves the button moved it.
    form->DBEdit5->setFocus();
    press(form, DBNavigator::Button(button));
    QCOMPARE(focused(form), QStringLiteral("DBEdit1"));
}

void LivroTest::failedPostKeepsEditAndFocus()
{
    goToBook(QStringLiteral("O Guarani"));
    TLivroForm* form = open();
    // The exception thrown before the post stands for any refusal by the database and stops the
    // record from being written.
    DataModulo->Livro.setBeforePost(
        [](dataset::Table&) { throw dataset::DatabaseError(QStringLiteral("Key violation")); });
    press(form, DBNavigator::Edit);
    form->DBEdit5->setFocus();
    QTest::keyClicks(form->DBEdit5, QStringLiteral("Anonimo"));
    press(form, DBNavigator::Post);
    QCOMPARE(testsupport::TestApplication::instance().takeErrors(), QStringList{QStringLiteral("Key violation")});
    QCOMPARE(DataModulo->Livro.state(), State::Edit);
    // A button that succeeds sends the focus to the location. A post that fails must not, so the
    // user stays at the text that was being typed.
    QCOMPARE(focused(form), QStringLiteral("DBEdit5"));
    QVERIFY(form->DBNavigator1->button(DBNavigator::Post)->isEnabled());
}

void LivroTest::deleteAsksConfirmaExclusao_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("OK deletes") << true;
    QTest::newRow("Cancel keeps") << false;
}

void LivroTest::deleteAsksConfirmaExclusao()
{
    QFETCH(bool, confirm);
    goToBook(QStringLiteral("O Guarani"));
    TLivroForm* form = open();
    form->DBEdit6->setFocus();
    // Set up before the click, because the question is modal and blocks press until it is
    // answered.
    testsupport::BoxAnswerer boxes;
    if (confirm)
        boxes.ok();
    else
        boxes.cancel();
    press(form, DBNavigator::Delete);
    recordwindows::checkOneQuestion(boxes.takeSeen(), text("ATENÇÃO"), text("Confirma Exclusão?"));
    if (QTest::currentTestFailed())
        return;
    // Six books are the sample's three and the three of addCatalogue.
    QCOMPARE(DataModulo->Livro.recordCount(), confirm ? 5 : 6);
    // After OK the title can no longer be located; after Cancel it must be.
    QCOMPARE(DataModulo->Livro.locate(text("Título"), QStringLiteral("O Guarani")), !confirm);
    // Cancel leaves the focus where it was, unlike the borrowers' window, which moves it to the
    // name after either answer.
    QCOMPARE(focused(form), confirm ? QStringLiteral("DBEdit1") : QStringLiteral("DBEdit6"));
}

void LivroTest::deletingANewBookCancelsIt()
{
    TLivroForm* form = open();
    testsupport::BoxAnswerer boxes;
    press(form, DBNavigator::Insert);
    press(form, DBNavigator::Delete);
    // A book not yet stored has nothing to lose, so Delete just drops the insert: no question
    // appears and the six books remain.
    QVERIFY(boxes.takeSeen().isEmpty());
    QCOMPARE(DataModulo->Livro.state(), State::Browse);
    QCOMPARE(DataModulo->Livro.recordCount(), 6);
    QCOMPARE(focused(form), QStringLiteral("DBEdit1"));
}

void LivroTest::showsTheBook_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("styleName");
    QTest::addColumn<QString>("styleCode");
    QTest::addColumn<QString>("onLoan");
    QTest::addColumn<QString>("authorTable");
    QTest::addColumn<QString>("styleTable");
    // Each starts from "O Guarani", which stands the lists on José de Alencar and Poesia.
    QTest::newRow("known, on loan") << text("Memórias Póstumas") << "Machado de Assis"
                                    << "Romance"
                                    << "Romance"
                                    << "True"
                                    << "Machado de Assis"
                                    << "Romance";
    QTest::newRow("known, not on loan") << "O Guarani" << text("José de Alencar") << "Poesia"
                                        << "Poesia"
                                        << "False" << text("José de Alencar") << "Poesia";
    // The book does hold an author and a style, but none that the lists know. The boxes show
    // nothing instead of the stored text, and the list tables stay on the entries of the book
    // before.
    QTest::newRow("unknown names and code") << "Ubirajara"
                                            << ""
                                            << ""
                                            << ""
                                            << "" << text("José de Alencar") << "Poesia";
    // Loan status has three appearances: "True", "False", and empty when the field is null, as it
    // is here and in the row above.
    QTest::newRow("blank") << "Vidas Secas"
                           << ""
                           << ""
                           << ""
                           << "" << text("José de Alencar") << "Poesia";
}

void LivroTest::showsTheBook()
{
    QFETCH(QString, book);
    QFETCH(QString, author);
    QFETCH(QString, styleName);
    QFETCH(QString, styleCode);
    QFETCH(QString, onLoan);
    QFETCH(QString, authorTable);
    QFETCH(QString, styleTable);
    goToBook(QStringLiteral("O Guarani"));
    TLivroForm* form = open();
    // The move is made with the window already open, so the lists have to follow from "O Guarani";
    // opening on the book directly would not show whether an unmatched name leaves them standing.
    goToBook(book);
    QCOMPARE(form->DBEdit4->text(), book);
    QCOMPARE(form->DBLookupComboBox1->shownText(), author);
    QCOMPARE(form->DBLookupComboBox2->shownText(), styleName);
    QCOMPARE(form->RX02->shownText(), styleCode);
    QCOMPARE(form->DBEdit3->text(), onLoan);
    QCOMPARE(DataModulo->AutorAutor.asString(), authorTable);
    QCOMPARE(DataModulo->EstiloEstilo.asString(), styleTable);
}

void LivroTest::authorChoiceWritesOnlyWhileEditing()
{
    goToBook(text("Memórias Póstumas"));
    TLivroForm* form = open();
    // Browsing does not stop the list from opening or an entry from being accepted, but the choice
    // is dropped: the field keeps its value and the box returns to it.
    choose(form->DBLookupComboBox1, text("José de Alencar"));
    QCOMPARE(DataModulo->LivroNomeAutor.asString(), QStringLiteral("Machado de Assis"));
    QCOMPARE(form->DBLookupComboBox1->shownText(), QStringLiteral("Machado de Assis"));
    QCOMPARE(DataModulo->Livro.state(), State::Browse);

    press(form, DBNavigator::Edit);
    choose(form->DBLookupComboBox1, text("José de Alencar"));
    QCOMPARE(focused(form), QStringLiteral("DBLookupComboBox1"));
    QCOMPARE(form->DBLookupComboBox1->shownText(), text("José de Alencar"));
    press(form, DBNavigator::Post);
    const QStringList stored = m_fixture->folder.contents(QStringLiteral("Livro.DB"));
    QVERIFY(stored[3].contains(text("NomeAutor=José de Alencar")));
    // The choice writes the author's name alone; the code field beside it is left blank.
    QVERIFY(stored[3].contains(QStringLiteral("CAutor=(blank)")));
}

void LivroTest::styleChoiceWritesItsOwnField_data()
{
    QTest::addColumn<bool>("byCode");
    QTest::newRow("by name") << false;
    QTest::newRow("by code") << true;
}

void LivroTest::styleChoiceWritesItsOwnField()
{
    QFETCH(bool, byCode);
    goToBook(text("Memórias Póstumas"));
    TLivroForm* form = open();
    press(form, DBNavigator::Edit);
    // The two boxes are of different classes, so one side is cast to their common base to give the
    // conditional expression a single type.
    choose(byCode ? static_cast<LookupComboBase*>(form->RX02) : form->DBLookupComboBox2, QStringLiteral("Conto"));
    // Each box writes only its own field. Choosing "Conto" by name leaves the code at 1, and
    // choosing it by code stores 3 and leaves the name "Romance", so after either choice the two
    // boxes show different styles.
    QCOMPARE(DataModulo->LivroNomeEstilo.asString(), byCode ? QStringLiteral("Romance") : QStringLiteral("Conto"));
    QCOMPARE(DataModulo->LivroCEstilo.asString(), byCode ? QStringLiteral("3") : QStringLiteral("1"));
    QCOMPARE(form->DBLookupComboBox2->shownText(), byCode ? QStringLiteral("Romance") : QStringLiteral("Conto"));
    QCOMPARE(form->RX02->shownText(), byCode ? QStringLiteral("Conto") : QStringLiteral("Romance"));
}

void LivroTest::escapeInTheCodeCombo_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("while editing") << true;
    QTest::newRow("while browsing") << false;
}

void LivroTest::escapeInTheCodeCombo()
{
    QFETCH(bool, editing);
    goToBook(text("Memórias Póstumas"));
    TLivroForm* form = open();
    if (editing)
        press(form, DBNavigator::Edit);
    form->RX02->setFocus();
    QTest::keyClick(form->RX02, Qt::Key_Escape);
    // The book starts with code 1, so the field is null exactly when Escape was allowed to clear
    // it, which is only while editing. The style's name is a separate field and survives in both
    // rows.
    QCOMPARE(DataModulo->LivroCEstilo.isNull(), editing);
    QCOMPARE(form->RX02->shownText(), editing ? QString() : QStringLiteral("Romance"));
    QCOMPARE(DataModulo->LivroNomeEstilo.asString(), QStringLiteral("Romance"));
    QCOMPARE(form->DBLookupComboBox2->shownText(), QStringLiteral("Romance"));
}

void LivroTest::renamedAuthorShowsAnEmptyBox()
{
    goToBook(text("Memórias Póstumas"));
    TLivroForm* form = open();
    QVERIFY(DataModulo->Autor.locate(QStringLiteral("Autor"), QStringLiteral("Machado de Assis")));
    DataModulo->Autor.edit();
    DataModulo->AutorAutor.setValue(QStringLiteral("J. M. Machado de Assis"));
    DataModulo->Autor.post();
    // Going to another book and back makes the window look the author up again after the rename.
    goToBook(QStringLiteral("O Guarani"));
    goToBook(text("Memórias Póstumas"));
    // The book keeps its own copy of the name, which the rename does not reach. The old name no
    // longer matches an author, so the box is empty although the field still holds it.
    QCOMPARE(form->DBLookupComboBox1->shownText(), QString());
    QCOMPARE(DataModulo->LivroNomeAutor.asString(), QStringLiteral("Machado de Assis"));
}

void LivroTest::locationCutTo20()
{
    goToBook(QStringLiteral("O Guarani"));
    TLivroForm* form = open();
    press(form, DBNavigator::Edit);
    const QString typed = QStringLiteral("Estante 12, prateleira 3");
    QCOMPARE(typed.size(), 24);
    form->DBEdit1->setFocus();
    // The text with its added X has 25 characters and the edit accepts them all; the cut to 20,
    // "Estante 12, pratelei", happens on the way to the table.
    QTest::keyClicks(form->DBEdit1, typed + u'X');
    QCOMPARE(form->DBEdit1->text().size(), 25);
    press(form, DBNavigator::Post);
    QCOMPARE(DataModulo->LivroLocalizacao.asString(), typed.left(20));
    // The closing bar is part of the search, so a value longer than 20 characters would not match.
    QVERIFY(m_fixture->folder.contents(QStringLiteral("Livro.DB"))[4].contains(
        QStringLiteral("Localizacao=") + typed.left(20) + u'|'));
}

// Values stored by another tool in the first book by title: the window
// opens on it, shows them blank, and an edit of another field keeps them.
void LivroTest::valuesThatDoNotFitShowBlankAndStay()
{
    const QString path = m_fixture->folder.files.path(QStringLiteral("Livro.DB"));
    {
        // SQLite lets a column hold a value of another type, which is how text gets into the date
        // and the yes/no column here. This connection is closed before the window opens, so it
        // holds no lock on the file.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db,
                              "UPDATE Livro SET Aquisicao = '5 de março', Retirada = 'sim', Contador = 2.7 "
                              "WHERE Codigo = 2",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    DataModulo->Livro.first();
    QCOMPARE(DataModulo->LivroTtulo.asString(), QStringLiteral("Dom Casmurro"));
    TLivroForm* form = open();
    QVERIFY(form->isVisible());
    // An empty date edit may still show the slashes and blanks of its mask, so they are removed
    // before the comparison.
    QCOMPARE(form->DBEdit2->text().remove(u'/').trimmed(), QString());
    QCOMPARE(form->DBEdit3->text(), QString());

    press(form, DBNavigator::Edit);
    form->DBEdit1->setFocus();
    QTest::keyClicks(form->DBEdit1, QStringLiteral("C-03"));
    press(form, DBNavigator::Post);
    QCOMPARE(DataModulo->Livro.state(), State::Browse);
    // Position 1 is the sample's second book, the row with Codigo 2 that was changed above.
    const QString stored = m_fixture->folder.contents(QStringLiteral("Livro.DB"))[1];
    QVERIFY2(stored.contains(QStringLiteral("Localizacao=C-03|")), qPrintable(stored));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // Read past the application, since its fields show these values as blank. quote() puts text in
    // quotes and leaves numbers bare, so the joined result shows both value and type: a cleared
    // field would appear as NULL, and a rounded counter would not read 2.7.
    sqlite3_prepare_v2(db, "SELECT quote(Aquisicao) || quote(Retirada) || quote(Contador) FROM Livro WHERE Codigo = 2",
                       -1, &statement, nullptr);
    QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
    QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
             QStringLiteral("'5 de março''sim'2.7"));
    // The statement has to be finalized first; sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

void LivroTest::searchButtonShowsTheBookFound()
{
    // Starting in code order lets the end of the test show that the search changed the order to
    // title.
    DataModulo->Livro.setIndexName(QStringLiteral("icodigo"));
    goToBook(QStringLiteral("Vidas Secas"));
    TLivroForm* form = open();
    bool shown = false;
    // The search dialog is modal, so the click below returns only when it closes. The timer fires
    // inside its loop, enters part of the title in small letters and sends the signal of the
    // edit's button.
    QTimer::singleShot(0, this, [&] {
        shown = BuscaTituloForm->isVisible() && BuscaTituloForm->isModal();
        BuscaTituloForm->ComboEdit1->setText(QStringLiteral("ubi"));
        Q_EMIT BuscaTituloForm->ComboEdit1->buttonClicked();
    });
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    QVERIFY(shown);
    QVERIFY(!BuscaTituloForm->isVisible());
    QCOMPARE(form->DBEdit4->text(), QStringLiteral("Ubirajara"));
    // The author box is empty for this book, because its author is not in the list.
    QCOMPARE(form->DBLookupComboBox1->shownText(), QString());
    // From then on in title order: by code Ubirajara would be the last book.
    press(form, DBNavigator::Next);
    QCOMPARE(form->DBEdit4->text(), QStringLiteral("Vidas Secas"));
}

void LivroTest::closingLeavesTheEditPending()
{
    goToBook(QStringLiteral("O Guarani"));
    TLivroForm* form = open();
    // Created while the window is still open and before the edit starts, then handed to the
    // closing check together with the expected order.
    recordwindows::EnablingOrder order(m_fixture->menuItem.get(), m_fixture->button.get());
    press(form, DBNavigator::Edit);
    form->DBEdit6->setFocus();
    QTest::keyClicks(form->DBEdit6, QStringLiteral("Atica"));
    m_fixture->checkClosingEnablesCommand(form, order, QStringLiteral("button;menu item"));
    if (QTest::currentTestFailed())
        return;
    // Closing the window neither posts nor cancels; the change stays in the table, which is why
    // the next opening shows it with Confirma and Cancela enabled.
    QCOMPARE(DataModulo->Livro.state(), State::Edit);
    QVERIFY(DataModulo->Livro.modified());

    form = open();
    QVERIFY(form->DBNavigator1->button(DBNavigator::Post)->isEnabled());
    QVERIFY(form->DBNavigator1->button(DBNavigator::Cancel)->isEnabled());
    QCOMPARE(form->DBEdit4->text(), QStringLiteral("O Guarani"));
    QCOMPARE(form->DBEdit6->text(), QStringLiteral("Atica"));
    press(form, DBNavigator::Post);
    // Posting from the second window proves that the pending text was whole and not merely
    // displayed: it reaches the record at position 4, "O Guarani".
    QVERIFY(m_fixture->folder.contents(QStringLiteral("Livro.DB"))[4].endsWith(QStringLiteral("|Editora=Atica")));
}

void LivroTest::placementKeptBetweenOpenings()
{
    TLivroForm* form = open();
    // The position belongs to the frame around the form in the main area, so the frame is moved
    // and not the form itself.
    Fixture::frameOf(form)->move(40, 30);
    QVERIFY(Fixture::close(form));
    // The settings are read again from the file after closing, which shows that the position was
    // really written: NormPos begins with the left and top values, 40 and 30.
    dbwidgets::IniFile ini(m_fixture->settingsFile);
    ini.load();
    QVERIFY(ini.value(QStringLiteral("TLivroForm"), QStringLiteral("NormPos")).startsWith(QStringLiteral("40,30,")));
    form = open();
    // The second opening has to take its place from those settings, since the first window was
    // closed.
    QCOMPARE(Fixture::frameOf(form)->pos(), QPoint(40, 30));
    m_fixture->checkReopensMinimised(form, QStringLiteral("TLivroForm"));
}

TOMARIL_TEST_MAIN(LivroTest)
#include "tst_livro.moc"
