/*
 * Tests the book search window: its layout, keyboard handling, searches and effect on the shared
 * tables. The window works on the global DataModulo, so the tests set up the book table's index
 * and cursor, act on the window, then read both back from the module. A radio button picks the
 * index and the text in CE1 is the key; a search starts when another button is chosen, on a click
 * on CE1's own button or on Alt+Down. Index names are compared with their letter case, which in
 * several tests shows whether the window has set the index itself.
 */
#include "SearchBooks.h"

#include <BoxAnswerer.h>
#include <RecordWindowFixture.h>

#include <dataset/Errors.h>
#include <dataset/Table.h>
#include <dbwidgets/ComboEdit.h>
#include <dbwidgets/DBGrid.h>
#include <search/Pesquisa.h>

#include <QFrame>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using recordwindows::Fixture;
using searchbooks::text;

namespace {

// A title as long as the field (40 characters), followed in title order by "Teta".
const QString fullTitle = QStringLiteral("Lendas ") + QString(33, u'a');

// Adds one more book to the shared set: with the three of the sample folder and the eight of
// SearchBooks.h there are twelve. It has neither author nor style, so it sorts with the blank ones
// in those orders.
void addBooks(datafolder::DataFolder& folder)
{
    searchbooks::addBooks(folder);
    folder.files.append(QStringLiteral("Livro.DB"),
        {datafolder::record(QStringLiteral("Livro"),
            {{text("Título"), fullTitle}, {QStringLiteral("Localizacao"), QStringLiteral("F-01")}})});
}

// Title of the record the shared cursor is on, whichever window moved it there.
QString currentTitle()
{
    return DataModulo->LivroTtulo.asString();
}

} // namespace

class PesquisaTest : public recordwindows::RecordWindowTest {
    Q_OBJECT

public:
    // Hands over the addBooks() of this file, which calls the one in searchbooks and adds the
    // 40-character title.
    PesquisaTest()
        : RecordWindowTest(true, addBooks)
    {
    }

private Q_SLOTS:
    void cleanup();

    void frameAndControls();
    void grid();
    void onlyTheSelectedButtonIsATabStop_data();
    void onlyTheSelectedButtonIsATabStop();
    void arrowsMoveInTabOrder_data();
    void arrowsMoveInTabOrder();
    void clickSelectsAndSearches_data();
    void clickSelectsAndSearches();
    void clickOnTheSelectedButtonDoesNothing();
    void searchTexts_data();
    void searchTexts();
    void enterDoesNothingAltDownAndButtonSearch();
    void showingSwitchesAuthorsAndStylesOnly();
    void opensInTheBookTablesOrder();
    void otherWindowsMovesShowInTheGrid();
    void ctrlDeleteAsksFirst_data();
    void ctrlDeleteAsksFirst();
    void emptyBookTable();
    void failedSettleEndsTheSearch();
    void closingKeepsTheOrderAndTheBook();

private:
    // Opens a window on the current fixture; a test that needs a particular index or record has to
    // set it on DataModulo first.
    TPesquisaForm* open() { return m_fixture->open<TPesquisaForm>(); }
    static QRadioButton* button(const TPesquisaForm* form, const QString& name)
    {
        // Looks the button up by object name and gives null when there is none, so names in the
        // data rows must match exactly.
        return form->findChild<QRadioButton*>(name);
    }
    static QString selected(const TPesquisaForm* form);
};

// The comparison comes last because a failing QCOMPARE returns at once, and the base class cleanup
// would then be skipped. A test that provokes an error has to take it itself, or it fails here.
void PesquisaTest::cleanup()
{
    const QStringList errors = m_fixture->tearDown();
    RecordWindowTest::cleanup();
    QCOMPARE(errors, QStringList());
}

// Lists every checked button, so comparing with "RB1" also proves that no other is checked: two
// would give "RB1,RB2" and none an empty string.
QString PesquisaTest::selected(const TPesquisaForm* form)
{
    QStringList names;
    for (const QRadioButton* radio : {form->RB1, form->RB2, form->RB3, form->RB4})
        if (radio->isChecked())
            names << radio->objectName();
    return names.join(u',');
}

void PesquisaTest::frameAndControls()
{
    TPesquisaForm* form = open();
    QCOMPARE(form->objectName(), QStringLiteral("PesquisaForm"));
    QCOMPARE(Fixture::frameOf(form)->windowTitle(), QStringLiteral("Pesquisa Selecionada"));
    QCOMPARE(form->size(), QSize(504, 213));
    QVERIFY(!Fixture::frameOf(form)->windowIcon().isNull());
    QCOMPARE(form->Panel1->geometry(), QRect(0, 0, 504, 41));
    QCOMPARE(form->Panel1->focusPolicy(), Qt::NoFocus);

    struct Radio {
        QRadioButton* button;
        QString caption;
        QRect geometry;
    };
    // The captions follow the order RB1 to RB4 from left to right, which is not the tab order:
    // there RB2 comes before RB1.
    for (const Radio& radio : {Radio{form->RB1, text("Título"), {8, 8, 57, 17}},
             Radio{form->RB2, QStringLiteral("Autor"), {72, 8, 49, 17}},
             Radio{form->RB3, text("Localização"), {136, 8, 81, 17}},
             Radio{form->RB4, QStringLiteral("Estilo"), {224, 8, 113, 17}}}) {
        QCOMPARE(radio.button->parentWidget(), form->Panel1);
        QCOMPARE(radio.button->text(), radio.caption);
        QCOMPARE(radio.button->geometry(), radio.geometry);
    }
    QCOMPARE(selected(form), QStringLiteral("RB1"));

    QCOMPARE(form->CE1->geometry(), QRect(2, 48, 271, 21));
    QCOMPARE(form->CE1->text(), QString());
    QCOMPARE(form->CE1->maxLength(), 32767); // no limit of its own
    const QString hint = QStringLiteral("Digite parte do texto a ser pesquisado ou completo");
    QCOMPARE(form->CE1->toolTip(), hint);
    QCOMPARE(form->CE1->buttonHint(), hint);
    QVERIFY(!form->CE1->glyph().isNull());
}

void PesquisaTest::grid()
{
    TPesquisaForm* form = open();
    dbwidgets::DBGrid* grid = form->DBG1;
    QCOMPARE(grid->geometry(), QRect(0, 74, 502, 137));
    QCOMPARE(grid->dataSource(), &DataModulo->dsLIVRO);
    // An exact comparison: any further option switched on would fail it.
    QCOMPARE(grid->options(), dbwidgets::DBGrid::Titles | dbwidgets::DBGrid::RowSelect);
    QStringList columns;
    // Each column is flattened to "field|title|width", so one comparison covers number, order and
    // content. The title column has no title text of its own, hence the empty middle part in
    // "Título||160".
    for (const dbwidgets::DBGrid::Column& column : grid->columns())
        columns << QStringLiteral("%1|%2|%3").arg(column.fieldName, column.title).arg(column.width);
    QCOMPARE(columns,
        QStringList({QStringLiteral("NomeAutor|Autor|160"), text("Título||160"), text("Localizacao|Localização|77"),
            QStringLiteral("NomeEstilo|Estilo|80")}));
    QCOMPARE(grid->font().family(), QStringLiteral("Arial"));
    QCOMPARE(grid->font().pixelSize(), 9);
    QCOMPARE(grid->titleFont().family(), QStringLiteral("Arial"));
    QCOMPARE(grid->titleFont().pixelSize(), 9);
    QCOMPARE(grid->titleColor(), QColor(Qt::darkBlue));
}

void PesquisaTest::onlyTheSelectedButtonIsATabStop_data()
{
    QTest::addColumn<QString>("chosen");
    for (const char* name : {"RB1", "RB2", "RB3", "RB4"})
        QTest::newRow(name) << name;
}

void PesquisaTest::onlyTheSelectedButtonIsATabStop()
{
    QFETCH(QString, chosen);
    TPesquisaForm* form = open();
    // For RB1 this click changes nothing, as it is selected from the start.
    QTest::mouseClick(button(form, chosen), Qt::LeftButton);
    QCOMPARE(selected(form), chosen);
    // Only the Tab bit is compared, because the other buttons must stay reachable by mouse.
    for (const QRadioButton* radio : {form->RB1, form->RB2, form->RB3, form->RB4})
        QCOMPARE(radio->focusPolicy() & Qt::TabFocus, radio->objectName() == chosen ? Qt::TabFocus : Qt::NoFocus);
    // Into the group and out of it by the keyboard: only through the chosen one.
    form->CE1->setFocus();
    // The round is chosen button, CE1, DBG1 and back to the chosen button; the unselected buttons
    // are never stops on it.
    QTest::keyClick(form->CE1, Qt::Key_Backtab);
    QCOMPARE(form->focusWidget(), button(form, chosen));
    QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
    QCOMPARE(form->focusWidget(), form->CE1);
    QTest::keyClick(form->CE1, Qt::Key_Tab);
    QCOMPARE(form->focusWidget(), form->DBG1);
    QTest::keyClick(form->DBG1, Qt::Key_Tab);
    QCOMPARE(form->focusWidget(), button(form, chosen));
    // Moving the focus with Tab must not change the selection, unlike the arrow keys.
    QCOMPARE(selected(form), chosen);
}

// Left and Up go one button back, Right and Down one forward, and both ends wrap around. The
// expected book is the first whose key in the new order is not below "C".
void PesquisaTest::arrowsMoveInTabOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("found");
    // Tab order RB2 "Autor", RB1 "Título", RB3 "Localização", RB4 "Estilo";
    // the box holds "C", so each move also searches.
    QTest::newRow("Título, Right") << "RB1" << int(Qt::Key_Right) << "RB3" << "iLocalizacao" << "Eta";
    // By location the first key from "C" on is C-01, which is "Eta".
    QTest::newRow("Título, Down") << "RB1" << int(Qt::Key_Down) << "RB3" << "iLocalizacao" << "Eta";
    // By author it is Carlos Drummond's "Gama", ahead of Cecília Meireles and Clarice Lispector.
    QTest::newRow("Título, Left") << "RB1" << int(Qt::Key_Left) << "RB2" << "iNomeAutor" << "Gama";
    QTest::newRow("Título, Up") << "RB1" << int(Qt::Key_Up) << "RB2" << "iNomeAutor" << "Gama";
    // Two books have the style "Conto"; "Zeta" was added before "Épsilon" and is found first.
    QTest::newRow("Localização, Right") << "RB3" << int(Qt::Key_Right) << "RB4" << "iNomeEstilo" << "Zeta";
    QTest::newRow("Estilo, Down wraps") << "RB4" << int(Qt::Key_Down) << "RB2" << "iNomeAutor" << "Gama";
    QTest::newRow("Autor, Up wraps") << "RB2" << int(Qt::Key_Up) << "RB4" << "iNomeEstilo" << "Zeta";
    // No title begins with "C", so the search stops at the next one, "Delta".
    QTest::newRow("Autor, Right") << "RB2" << int(Qt::Key_Right) << "RB1" << "iTitulo" << "Delta";
    QTest::newRow("Estilo, Left") << "RB4" << int(Qt::Key_Left) << "RB3" << "iLocalizacao" << "Eta";
}

void PesquisaTest::arrowsMoveInTabOrder()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    QFETCH(QString, index);
    QFETCH(QString, found);
    TPesquisaForm* form = open();
    // Set before the click, so that the click on the starting button already searches, except for
    // RB1, which is selected anyway.
    form->CE1->setText(QStringLiteral("C"));
    QTest::mouseClick(button(form, from), Qt::LeftButton);
    QCOMPARE(form->focusWidget(), button(form, from));
    // Moves the cursor to the first record, so the book found below is the work of the key press
    // and not of the click before it.
    DataModulo->Livro.first();
    QTest::keyClick(button(form, from), Qt::Key(key));
    QCOMPARE(form->focusWidget(), button(form, to));
    QCOMPARE(selected(form), to);
    QCOMPARE(DataModulo->Livro.indexName(), index);
    QCOMPARE(currentTitle(), found);
    QCOMPARE(button(form, to)->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    QCOMPARE(button(form, from)->focusPolicy() & Qt::TabFocus, Qt::NoFocus);
}

// The rows cover an empty key, prefixes and a key beyond the last one, where the cursor stays on
// the last record instead of leaving the table.
void PesquisaTest::clickSelectsAndSearches_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("found");
    // Books without an author sort first; among these "Vidas Secas" comes first.
    QTest::newRow("Autor, empty box: first in author order") << "RB2" << "" << "iNomeAutor" << "Vidas Secas";
    QTest::newRow("Autor") << "RB2" << "Jos" << "iNomeAutor" << "Zeta";
    // Both B-01 and B-02 begin with "B"; the lower one is "Teta".
    QTest::newRow("Localização") << "RB3" << "B" << "iLocalizacao" << "Teta";
    QTest::newRow("Estilo") << "RB4" << "Poe" << "iNomeEstilo" << "Gama";
    // The last style in order is "Teatro", which belongs to "Beta".
    QTest::newRow("Estilo, past every style: the last") << "RB4" << "Zz" << "iNomeEstilo" << "Beta";
}

void PesquisaTest::clickSelectsAndSearches()
{
    QFETCH(QString, radio);
    QFETCH(QString, typed);
    QFETCH(QString, index);
    QFETCH(QString, found);
    TPesquisaForm* form = open();
    form->CE1->setText(typed);
    QTest::mouseClick(button(form, radio), Qt::LeftButton);
    QCOMPARE(selected(form), radio);
    QCOMPARE(DataModulo->Livro.indexName(), index);
    QCOMPARE(currentTitle(), found);
    // The grid has to follow the cursor, since the search moves the table and not the grid's
    // selection.
    QCOMPARE(form->DBG1->currentIndex().row(), DataModulo->Livro.currentPosition());
}

void PesquisaTest::clickOnTheSelectedButtonDoesNothing()
{
    TPesquisaForm* form = open();
    form->CE1->setText(QStringLiteral("Jos"));
    QTest::mouseClick(form->RB2, Qt::LeftButton);
    QCOMPARE(currentTitle(), QStringLiteral("Zeta"));
    // Puts the cursor on the first book in author order, "Vidas Secas", and then changes the index
    // behind the window's back. A second search for "Jos" would bring back iNomeAutor and "Zeta",
    // so the checks below show that none took place.
    DataModulo->Livro.first();
    DataModulo->Livro.setIndexName(QStringLiteral("iLocalizacao"));
    QTest::mouseClick(form->RB2, Qt::LeftButton);
    QCOMPARE(selected(form), QStringLiteral("RB2"));
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("iLocalizacao"));
    QCOMPARE(currentTitle(), QStringLiteral("Vidas Secas"));
}

// The typed text is the key for the title index. A key that matches no title leads to the next
// higher one, and one beyond the last title to the last record.
void PesquisaTest::searchTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::newRow("empty: the first title") << "" << "Alfa";
    QTest::newRow("a prefix") << "Do" << "Dom Casmurro";
    QTest::newRow("letter case aside") << "dom" << "Dom Casmurro";
    // "Dz" comes after "Dom Casmurro"; the next title is "Épsilon", because its accent doesn't
    // move it away from E.
    QTest::newRow("between two keys: the next") << "Dz" << text("Épsilon");
    QTest::newRow("past every key: the last") << "Zz" << "Zeta";
    // A blank sorts before the letters, so the key lies below "Alfa" and the first title is found.
    // Trimming the text would find "Gama" instead.
    QTest::newRow("as typed: a leading blank stays") << " Gama" << "Alfa";
    // Without the cut the key would be greater than the 40-character title and the search would go
    // on to "Teta".
    QTest::newRow("longer than the field: cut to 40") << fullTitle + QStringLiteral("zz") << fullTitle;
    QTest::newRow("as long as the field") << fullTitle << fullTitle;
}

void PesquisaTest::searchTexts()
{
    QFETCH(QString, typed);
    QFETCH(QString, found);
    TPesquisaForm* form = open();
    // Starts in location order on its last record, so the search has to change the index as well
    // as the record.
    DataModulo->Livro.setIndexName(QStringLiteral("iLocalizacao"));
    DataModulo->Livro.last();
    form->CE1->setText(typed);
    QTest::mouseClick(form->CE1->button(), Qt::LeftButton);
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("iTitulo"));
    QCOMPARE(currentTitle(), found);
    // Cutting the key to the field's length must not alter what the user typed.
    QCOMPARE(form->CE1->text(), typed);
    QCOMPARE(form->DBG1->currentIndex().row(), DataModulo->Livro.currentPosition());
}

void PesquisaTest::enterDoesNothingAltDownAndButtonSearch()
{
    TPesquisaForm* form = open();
    form->CE1->setFocus();
    QTest::keyClicks(form->CE1, QStringLiteral("Gam"));
    QTest::keyClick(form->CE1, Qt::Key_Return);
    QTest::keyClick(form->CE1, Qt::Key_Enter);
    QCOMPARE(currentTitle(), QStringLiteral("Alfa"));
    // The table starts under "Ititulo" and a search sets "iTitulo". The capital letters therefore
    // show that neither Enter key searched, even apart from the record.
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("Ititulo"));
    QCOMPARE(form->focusWidget(), form->CE1);
    // Alt+Down does the same as a click on the button inside CE1.
    QTest::keyClick(form->CE1, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(currentTitle(), QStringLiteral("Gama"));
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("iTitulo"));
    form->CE1->setText(QStringLiteral("Ir"));
    QTest::mouseClick(form->CE1->button(), Qt::LeftButton);
    QCOMPARE(currentTitle(), QStringLiteral("Iracema"));
}

void PesquisaTest::showingSwitchesAuthorsAndStylesOnly()
{
    // The name is spelled "Iautor" before and "iautor" after the window is shown; that difference
    // is the proof that the window set it.
    QCOMPARE(DataModulo->Autor.indexName(), QStringLiteral("Iautor"));
    QVERIFY(DataModulo->Autor.locate(QStringLiteral("Autor"), QStringLiteral("Machado de Assis")));
    // Leaves a changed edit pending, so that the index switch on showing has something to settle.
    DataModulo->Autor.edit();
    DataModulo->AutorAutor.setValue(QStringLiteral("J. M. Machado de Assis"));
    DataModulo->Livro.setIndexName(QStringLiteral("iLocalizacao"));
    DataModulo->Livro.last();
    // The bookmark is taken on the last book by location and compared after the window has opened:
    // showing it must leave the book table's order and record alone.
    const auto book = DataModulo->Livro.bookmark();

    open();
    QCOMPARE(DataModulo->Autor.indexName(), QStringLiteral("iautor"));
    QCOMPARE(DataModulo->Estilo.indexName(), QStringLiteral("iestilo"));
    // The switch settled the author's edit: posted, as it was changed.
    QCOMPARE(DataModulo->Autor.state(), dataset::Table::State::Browse);
    // Finding the new name shows the edit was posted and not thrown away.
    QVERIFY(DataModulo->Autor.locate(QStringLiteral("Autor"), QStringLiteral("J. M. Machado de Assis")));
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("iLocalizacao"));
    QCOMPARE(DataModulo->Livro.bookmark(), book);
}

// Opening doesn't bring the button and the index into line: "Título" is selected while the table
// stays in location order. The index changes only with the first search.
void PesquisaTest::opensInTheBookTablesOrder()
{
    DataModulo->Livro.setIndexName(QStringLiteral("iLocalizacao"));
    QVERIFY(DataModulo->Livro.locate(QStringLiteral("Localizacao"), QStringLiteral("C-01")));
    TPesquisaForm* form = open();
    QCOMPARE(selected(form), QStringLiteral("RB1"));
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("iLocalizacao"));
    QCOMPARE(currentTitle(), QStringLiteral("Eta"));
    const QModelIndex current = form->DBG1->currentIndex();
    QCOMPARE(current.row(), DataModulo->Livro.currentPosition());
    // Column 1 holds the title and column 0 the author, as in grid().
    QCOMPARE(current.siblingAtColumn(1).data().toString(), QStringLiteral("Eta"));
    // Reads the row below the current one to check that the rows really are in location order.
    QCOMPARE(current.sibling(current.row() + 1, 1).data().toString(), QStringLiteral("Gama")); // C-03 next
}

// The grid follows the shared table when something else moves it, but the radio buttons don't: RB3
// stays selected although the index is now the author one.
void PesquisaTest::otherWindowsMovesShowInTheGrid()
{
    TPesquisaForm* form = open();
    QTest::mouseClick(form->RB3, Qt::LeftButton);
    DataModulo->Livro.setIndexName(QStringLiteral("iNomeAutor"));
    DataModulo->Livro.last();
    QCOMPARE(selected(form), QStringLiteral("RB3"));
    const QModelIndex current = form->DBG1->currentIndex();
    QCOMPARE(current.row(), DataModulo->Livro.currentPosition());
    // The last author in order is Machado de Assis.
    QCOMPARE(current.siblingAtColumn(0).data().toString(), QStringLiteral("Machado de Assis"));
}

void PesquisaTest::ctrlDeleteAsksFirst_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("Cancel") << false;
    QTest::newRow("OK") << true;
}

// Searches for "Gama" first, so that the book to be deleted is known, then presses Ctrl+Delete in
// the grid. Cancel must leave the record count and the book unchanged.
void PesquisaTest::ctrlDeleteAsksFirst()
{
    QFETCH(bool, confirmed);
    TPesquisaForm* form = open();
    form->CE1->setText(QStringLiteral("Gama"));
    QTest::mouseClick(form->CE1->button(), Qt::LeftButton);
    const int books = DataModulo->Livro.recordCount();
    form->DBG1->setFocus();
    testsupport::BoxAnswerer answers;
    // The answer is set up before the key press, because the question box holds up keyClick()
    // until it is closed.
    confirmed ? answers.ok() : answers.cancel();
    QTest::keyClick(form->DBG1, Qt::Key_Delete, Qt::ControlModifier);
    const QList<testsupport::BoxAnswerer::SeenBox> seen = answers.takeSeen();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().title, text("ATENÇÃO"));
    QCOMPARE(seen.first().text, text("Confirma Exclusão?"));
    QCOMPARE(DataModulo->Livro.recordCount(), confirmed ? books - 1 : books);
    // locate() returns whether the book is still there, so it succeeds exactly when the deletion
    // was cancelled.
    QCOMPARE(DataModulo->Livro.locate(text("Título"), QStringLiteral("Gama")), !confirmed);
}

// Searching an empty table must neither fail nor ask anything. The index still changes to the
// selected one, but there is no record to move to.
void PesquisaTest::emptyBookTable()
{
    testsupport::BoxAnswerer answers;
    dataset::Table& books = DataModulo->Livro;
    for (int count = books.recordCount(); count > 0; --count) {
        // Each remove() asks for confirmation, so one OK is prepared per record.
        answers.ok();
        books.remove();
    }
    TPesquisaForm* form = open();
    form->CE1->setText(QStringLiteral("Gama"));
    QTest::mouseClick(form->RB2, Qt::LeftButton);
    QTest::mouseClick(form->CE1->button(), Qt::LeftButton);
    QVERIFY(books.isEmpty());
    QCOMPARE(books.indexName(), QStringLiteral("iNomeAutor"));
    QCOMPARE(form->DBG1->model()->rowCount(), 0);
    // Eight books of SearchBooks.h, three of the sample folder and the long title make twelve
    // questions. A higher count would mean that the window asked something too.
    QCOMPARE(answers.takeSeen().size(), int(std::size(searchbooks::books)) + 4); // the deletions' questions only
}

// Choosing another button has to settle the pending edit before the index can change. When the
// post fails, the search stops there: the button stays selected, but the index and the edit remain
// as they were.
void PesquisaTest::failedSettleEndsTheSearch()
{
    TPesquisaForm* form = open();
    dataset::Table& books = DataModulo->Livro;
    // Stands in for a post that the table refuses.
    books.setBeforePost([](dataset::Table&) { throw dataset::DatabaseError(QStringLiteral("Key violation.")); });
    books.edit();
    // The field has to be changed, because an unchanged edit would be cancelled and never reach
    // the handler.
    DataModulo->LivroEditora.setValue(QStringLiteral("Outra"));
    form->CE1->setText(QStringLiteral("Gama"));
    QTest::mouseClick(form->RB3, Qt::LeftButton);
    // Takes the expected message, and at the same time checks that it was reported only once.
    QCOMPARE(recordwindows::takeErrors(), QStringList{QStringLiteral("Key violation.")});
    QCOMPARE(selected(form), QStringLiteral("RB3"));
    QCOMPARE(books.indexName(), QStringLiteral("Ititulo"));
    QCOMPARE(books.state(), dataset::Table::State::Edit);
    // Cancel the edit and remove the handler, so that the teardown meets neither a pending change
    // nor a throwing post.
    books.cancel();
    books.setBeforePost({});
}

// Closing the window leaves the shared table in the order and on the record of the last search.
// "Jor" finds Jorge Amado's "Teta" under the author index, and that must still hold afterwards.
void PesquisaTest::closingKeepsTheOrderAndTheBook()
{
    TPesquisaForm* form = open();
    form->CE1->setText(QStringLiteral("Jor"));
    QTest::mouseClick(form->RB2, Qt::LeftButton);
    // The window is closed by this call, so form must not be used again until it is assigned anew
    // below.
    m_fixture->checkClosingEnablesCommand(form, QStringLiteral("button;menu item"));
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("iNomeAutor"));
    QCOMPARE(currentTitle(), QStringLiteral("Teta"));
    // Going one record on shows that the author order is really in force and not just its name.
    DataModulo->Livro.next();
    QCOMPARE(currentTitle(), QStringLiteral("Zeta")); // José de Alencar next in author order
    // A fresh window: "Título" selected, the box empty.
    form = open();
    // The selection and the text belong to the window and are not kept, while the index and the
    // record stay with the table.
    QCOMPARE(selected(form), QStringLiteral("RB1"));
    QCOMPARE(form->CE1->text(), QString());
}

TOMARIL_TEST_MAIN(PesquisaTest)
#include "tst_pesquisa.moc"
