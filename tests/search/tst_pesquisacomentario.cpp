/*
 * Drives the comment search window through its controls and checks the grid, the progress bar and
 * the book table afterwards. The usual path is open() for a window, scan() to fill the box and
 * click its button, then contents() to read the hits back out of the grid, with BarSteps listening
 * where the course of the bar matters. Window and tests work on the same table, DataModulo->Livro,
 * so a scan also shows in its index, position and state. Many expectations count rows: a new
 * window has the title row and one empty row, and a completed scan adds one row per hit and takes
 * none away.
 */
#include "SearchBooks.h"

#include <BoxAnswerer.h>
#include <RecordWindowFixture.h>

#include <dataset/Errors.h>
#include <dataset/Table.h>
#include <dbwidgets/ComboEdit.h>
#include <dbwidgets/DBEdit.h>
#include <dbwidgets/DBLookupComboBox.h>
#include <dbwidgets/DBRichEdit.h>
#include <dbwidgets/StringGrid.h>
#include <records/Livro.h>
#include <search/PesquisaComentario.h>

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include <utility>

using recordwindows::Fixture;
using searchbooks::text;

namespace {

// The hits of the grid as "title|author|location|style|on loan", rows 1 on
// while they hold anything, then how many rows below them are empty.
struct GridContents {
    QStringList hits;
    // Stays below the real number when a filled row turns up after an empty one, so comparing it
    // also proves that the hits have no gap between them.
    int emptyRows = 0;
};

// Reads the grid in two passes that share `row`: the first collects hits up to the first empty
// row, the second counts from that same row to the end. With 11 rows and three hits, row 0 holds
// the titles, rows 1 to 3 are the hits and rows 4 to 10 give emptyRows = 7.
GridContents contents(const dbwidgets::StringGrid* grid)
{
    GridContents seen;
    int row = 1;
    for (; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 5; ++column)
            cells << grid->cell(column, row);
        // Joined without a separator, since the bars between the cells would make even an empty
        // row look filled.
        if (cells.join(QString()).isEmpty())
            break;
        seen.hits << cells.join(u'|');
    }
    for (; row < grid->rowCount(); ++row) {
        for (int column = 0; column < 5; ++column)
            if (!grid->cell(column, row).isEmpty())
                return seen; // a hit below an empty row: emptyRows stays short and the check fails
        ++seen.emptyRows;
    }
    return seen;
}

// The bar's steps as "value/maximum", marked "hidden" when the bar was not shown.
class BarSteps {
public:
    // The bar must already be in the state the test starts from, because only changes after this
    // point are recorded. QProgressBar emits valueChanged only when the value differs, so setting
    // 0 on a bar that stands at 0 leaves no step.
    explicit BarSteps(QProgressBar* bar)
    {
        QObject::connect(bar, &QProgressBar::valueChanged, &m_context, [this, bar](int value) {
            m_steps << QStringLiteral("%1%2/%3")
                           .arg(bar->isVisible() ? QString() : QStringLiteral("hidden "))
                           .arg(value)
                           .arg(bar->maximum());
        });
    }
    // Hands over the steps and leaves the list empty, so that the next scan is compared by itself.
    QStringList take() { return std::exchange(m_steps, {}); }

private:
    // Context of the connection: the lambda holds `this`, and destroying this object disconnects
    // it, so a bar that outlives the recorder no longer calls into it. Being a QObject, it also
    // keeps BarSteps from being copied, which would leave the lambda pointing at the first copy.
    QObject m_context;
    QStringList m_steps;
};

// Shown from 0 to `books`, one step a book.
QStringList allSteps(int books)
{
    QStringList steps;
    // Both ends count, so 11 books give 12 entries, "0/11" to "11/11", and no books give the
    // single "0/0".
    for (int step = 0; step <= books; ++step)
        steps << QStringLiteral("%1/%2").arg(step).arg(books);
    return steps;
}

QStringList titlesOf(const QStringList& hits)
{
    QStringList titles;
    for (const QString& hit : hits)
        titles << hit.section(u'|', 0, 0);
    return titles;
}

} // namespace

// QtTest calls cleanup() after every test function and every data row, so each of them opens its
// own window. The expectations rest on the table's 11 books, found in title order with "Zeta"
// last.
class PesquisaComentarioTest : public recordwindows::RecordWindowTest {
    Q_OBJECT

public:
    PesquisaComentarioTest()
        : RecordWindowTest(true, searchbooks::addBooks)
    {
    }

private Q_SLOTS:
    void cleanup();

    void frameAndControls();
    void gridTitlesAndWidths();
    void hints();
    void commentTexts_data();
    void commentTexts();
    void hitRowsCopyTheBook();
    void secondScanWithFewerHits();
    void emptyTextEmptiesEarlierRowsAndRunsTheBar();
    void barAdvancesPerBookWhileShown();
    void emptyBookTable();
    void scanLeavesTitleOrderOnTheLastBook();
    void bookWindowShowsTheLastBookAfterAScan();
    void selectingAResultMovesNothing();
    void boxTakes100Characters();
    void buttonAndAltDownScanEnterDoesNothing();
    void failedSettleEndsTheScan_data();
    void failedSettleEndsTheScan();
    void closingEnablesTheCommand();

private:
    TPesquisaComForm* open() { return m_fixture->open<TPesquisaComForm>(); }
    // The search has run by the time this returns, as QTest delivers the click synchronously;
    // callers read grid, bar and table straight away.
    static void scan(TPesquisaComForm* form, const QString& typed);

    // A member and not a local, because the book window is handed its address and has to find it
    // valid for as long as it is open.
    QAction m_bookItem;
};

void PesquisaComentarioTest::cleanup()
{
    // The errors are kept aside and compared last: QCOMPARE returns from the function on failure,
    // and the base class's cleanup has to run even then.
    const QStringList errors = m_fixture->tearDown();
    RecordWindowTest::cleanup();
    QCOMPARE(errors, QStringList());
}

void PesquisaComentarioTest::scan(TPesquisaComForm* form, const QString& typed)
{
    // setText() replaces what an earlier scan left in the box, so a second scan in the same window
    // searches for the new text alone.
    form->CE1->setText(typed);
    QTest::mouseClick(form->CE1->button(), Qt::LeftButton);
}

void PesquisaComentarioTest::frameAndControls()
{
    TPesquisaComForm* form = open();
    QCOMPARE(form->objectName(), QStringLiteral("PesquisaComForm"));
    // The title and the icon are asked of the frame around the form, while the size below is that
    // of the form itself.
    QCOMPARE(Fixture::frameOf(form)->windowTitle(), text("Pesquisa por Comentário"));
    QCOMPARE(form->size(), QSize(505, 226));
    QVERIFY(!Fixture::frameOf(form)->windowIcon().isNull());

    QCOMPARE(form->Panel1->geometry(), QRect(0, 0, 505, 41));
    QCOMPARE(form->Panel1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form->Label1->text(), QStringLiteral("Digite a palavra:"));
    QCOMPARE(form->Label1->pos(), QPoint(7, 13));
    QCOMPARE(form->CE1->parentWidget(), form->Panel1);
    QCOMPARE(form->CE1->geometry(), QRect(88, 8, 289, 21));
    QCOMPARE(form->CE1->text(), QString());
    QVERIFY(!form->CE1->glyph().isNull());
    QCOMPARE(form->SG1->geometry(), QRect(0, 48, 500, 153));
    QCOMPARE(form->SG1->colCount(), 5);
    QCOMPARE(form->SG1->rowCount(), 2);
    QCOMPARE(form->SG1->defaultRowHeight(), 16);
    QCOMPARE(form->SG1->font().family(), QStringLiteral("Arial"));
    QCOMPARE(form->SG1->font().pixelSize(), 9);
    QCOMPARE(form->SG1->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(form->SG1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!form->SG1->showGrid());
    QCOMPARE(form->SG1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(form->SG1->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QVERIFY(!form->SG1->horizontalHeader()->sectionsMovable());

    QCOMPARE(form->PB1->geometry(), QRect(14, 206, 353, 16));
    QVERIFY(form->PB1->isVisible());
    QCOMPARE(form->PB1->minimum(), 0);
    QCOMPARE(form->PB1->maximum(), 100);
    QCOMPARE(form->PB1->value(), 0);
    QVERIFY(!form->PB1->isTextVisible());

    // Tab goes from the box to the grid and back.
    form->CE1->setFocus();
    QTest::keyClick(form->CE1, Qt::Key_Tab);
    QCOMPARE(form->focusWidget(), form->SG1);
    QTest::keyClick(form->SG1, Qt::Key_Tab);
    QCOMPARE(form->focusWidget(), form->CE1);
}

void PesquisaComentarioTest::gridTitlesAndWidths()
{
    TPesquisaComForm* form = open();
    const QStringList titles{text("Título"), QStringLiteral("Autor"), text("Localização"), QStringLiteral("Estilo"),
        QStringLiteral("Retirado")};
    // Together 496 pixels, which fits into the grid's width of 500; the grid has no horizontal
    // scroll bar to reach a column beyond it.
    const QList<int> widths{160, 160, 66, 60, 50};
    for (int column = 0; column < 5; ++column) {
        // Each title has to be in two places: in row 0 of the grid's own cells and in the header
        // of its model.
        QCOMPARE(form->SG1->cell(column, 0), titles[column]);
        QCOMPARE(form->SG1->colWidth(column), widths[column]);
        QCOMPARE(form->SG1->model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
    }
    QVERIFY(form->SG1->horizontalHeader()->isVisible());
}

void PesquisaComentarioTest::hints()
{
    TPesquisaComForm* form = open();
    // The two hints differ in one blank: the button's has it before the line break, the box's does
    // not.
    QCOMPARE(form->CE1->toolTip(), text("Digite parte do texto a ser pesquisado\r\nou completo. e pressione o botão."));
    QCOMPARE(form->CE1->buttonHint(),
        text("Digite parte do texto a ser pesquisado \r\nou completo. e pressione o botão."));
}

void PesquisaComentarioTest::commentTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("titles");
    // The three spellings of one word must find the same books: case is ignored for plain letters.
    // The accented rows show the limit, as É and é each find different books.
    QTest::newRow("capitals find small letters") << "CASA" << QStringList{"Alfa", "Beta", "Gama"};
    QTest::newRow("small letters find capitals") << "casa" << QStringList{"Alfa", "Beta", "Gama"};
    QTest::newRow("mixed") << "cAsA" << QStringList{"Alfa", "Beta", "Gama"};
    QTest::newRow("É finds only É") << text("É") << QStringList{"Delta"};
    QTest::newRow("é finds only é") << text("é") << QStringList{text("Épsilon"), "Teta"};
    QTest::newRow("inside a longer word") << "ama" << QStringList{"Teta", "Zeta"};
    // Against the row above, the blank drops "Teta": the typed text is searched for untrimmed.
    // "Zeta" stays because its comment, "uma cama larga", has "ama" followed by a blank.
    QTest::newRow("a trailing blank belongs to the text") << "ama " << QStringList{"Zeta"};
    QTest::newRow("a leading blank too") << " casa" << QStringList{"Alfa"};
    QTest::newRow("found nowhere") << "xyz" << QStringList{};
    QTest::newRow("empty finds nothing") << "" << QStringList{};
    QTest::newRow("a blank finds the comments with one") << " "
                                                         << QStringList{"Alfa", "Beta", "Delta", text("Épsilon"),
                                                                "Gama", "Teta", "Zeta"};
}

void PesquisaComentarioTest::commentTexts()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, titles);
    TPesquisaComForm* form = open();
    scan(form, typed);
    const GridContents seen = contents(form->SG1);
    // The order is compared too, so the hits must come in title order, where "Épsilon" stands
    // between "Delta" and "Gama".
    QCOMPARE(titlesOf(seen.hits), titles);
    // The first scan leaves one empty row below its hits.
    QCOMPARE(form->SG1->rowCount(), 2 + int(titles.size()));
    QCOMPARE(seen.emptyRows, 1);
    QCOMPARE(form->CE1->text(), typed);
}

void PesquisaComentarioTest::hitRowsCopyTheBook()
{
    TPesquisaComForm* form = open();
    scan(form, QStringLiteral("a"));
    // The cells hold the author's name and Sim or Não for a book on loan or not. The comment that
    // matched is not among the columns.
    QCOMPARE(contents(form->SG1).hits,
        QStringList({text("Alfa|Machado de Assis|B-02|Romance|Sim"), text("Beta|Ariano Suassuna|D-01|Teatro|Não"),
            text("Épsilon|Clarice Lispector|E-01|Conto|Não"), text("Gama|Carlos Drummond|C-03|Poesia|Não"), text("Teta|Jorge Amado|B-01|Romance|Não"),
            text("Zeta|José de Alencar|A-01|Conto|Não")}));
}

void PesquisaComentarioTest::secondScanWithFewerHits()
{
    TPesquisaComForm* form = open();
    scan(form, QStringLiteral("a"));
    QCOMPARE(form->SG1->rowCount(), 2 + 6);
    scan(form, QStringLiteral("CASA"));
    const GridContents seen = contents(form->SG1);
    QCOMPARE(titlesOf(seen.hits), QStringList({"Alfa", "Beta", "Gama"}));
    // The three new hits are added to the 8 rows already there, although they are written from row
    // 1 on. That makes 11 rows: the titles, three hits and 7 empty ones. The next scan, with one
    // hit, makes 12 rows, 10 of them empty.
    QCOMPARE(form->SG1->rowCount(), 8 + 3);
    QCOMPARE(seen.emptyRows, 8 - 1);
    scan(form, QStringLiteral("ama "));
    QCOMPARE(titlesOf(contents(form->SG1).hits), QStringList{"Zeta"});
    QCOMPARE(form->SG1->rowCount(), 11 + 1);
    QCOMPARE(contents(form->SG1).emptyRows, 11 - 1);
}

void PesquisaComentarioTest::emptyTextEmptiesEarlierRowsAndRunsTheBar()
{
    TPesquisaComForm* form = open();
    scan(form, QStringLiteral("casa"));
    // Created after the first scan, so it records the second alone. The bar was left at 11, which
    // makes its return to 0 a change and puts "0/11" into the list.
    BarSteps steps(form->PB1);
    scan(form, QString());
    QCOMPARE(contents(form->SG1).hits, QStringList());
    // All of the five rows but the title row: the three earlier hits are blanked, not removed.
    QCOMPARE(contents(form->SG1).emptyRows, 5 - 1);
    QCOMPARE(form->SG1->rowCount(), 5);
    const int books = DataModulo->Livro.recordCount();
    QCOMPARE(books, 11);
    QCOMPARE(form->PB1->maximum(), books);
    QCOMPARE(steps.take(), allSteps(books));
    QVERIFY(!form->PB1->isVisible());
}

void PesquisaComentarioTest::barAdvancesPerBookWhileShown()
{
    TPesquisaComForm* form = open();
    BarSteps steps(form->PB1);
    scan(form, QStringLiteral("casa"));
    // Standing at 0 already, the bar tells only of its steps the first time.
    QCOMPARE(steps.take(), allSteps(11).mid(1));
    QVERIFY(!form->PB1->isVisible());

    // This time the bar starts from 11, where the first scan left it, so going back to 0 is
    // reported as well and there are 12 steps instead of 11.
    scan(form, QStringLiteral("casa"));
    QCOMPARE(steps.take(), allSteps(11));
    QVERIFY(!form->PB1->isVisible());
}

void PesquisaComentarioTest::emptyBookTable()
{
    TPesquisaComForm* form = open();
    scan(form, QStringLiteral("casa"));
    testsupport::BoxAnswerer answers;
    dataset::Table& books = DataModulo->Livro;
    // The count is read once, so a remove() that deleted nothing would end in the failed check
    // below and not in an endless loop. The answer is set up before each remove(), as the call
    // would otherwise have none to meet.
    for (int count = books.recordCount(); count > 0; --count) {
        answers.ok();
        books.remove();
    }
    QCOMPARE(books.recordCount(), 0);
    BarSteps steps(form->PB1);
    scan(form, QStringLiteral("casa"));
    QCOMPARE(steps.take(), QStringList{QStringLiteral("0/0")}); // shown, then hidden again at once
    QVERIFY(!form->PB1->isVisible());
    QCOMPARE(contents(form->SG1).hits, QStringList());
    QCOMPARE(form->SG1->rowCount(), 5);
    QCOMPARE(contents(form->SG1).emptyRows, 4);
    QVERIFY(books.isEmpty());
}

void PesquisaComentarioTest::scanLeavesTitleOrderOnTheLastBook()
{
    TPesquisaComForm* form = open();
    dataset::Table& books = DataModulo->Livro;
    // Another index and the first record, so that the order and position checked below can only
    // come from the scan.
    books.setIndexName(QStringLiteral("iLocalizacao"));
    books.first();
    scan(form, QStringLiteral("casa"));
    QCOMPARE(books.indexName(), QStringLiteral("ititulo"));
    QCOMPARE(DataModulo->LivroTtulo.asString(), QStringLiteral("Zeta"));
    QVERIFY(books.eof());
    // In title order indeed: one step back is the one before the last title.
    books.prior();
    QCOMPARE(DataModulo->LivroTtulo.asString(), QStringLiteral("Vidas Secas"));
}

void PesquisaComentarioTest::bookWindowShowsTheLastBookAfterAScan()
{
    // Opened before the scan, so its controls have to follow the table as the scan moves it,
    // ending on "Zeta" and that book's author.
    auto* books = new TLivroForm(m_fixture->area.get(), {&m_bookItem, nullptr});
    TPesquisaComForm* form = open();
    scan(form, QStringLiteral("casa"));
    QCOMPARE(books->DBEdit4->text(), QStringLiteral("Zeta"));
    QCOMPARE(books->DBRichEdit1->toPlainText(), QStringLiteral("uma cama larga"));
    QCOMPARE(books->DBLookupComboBox1->shownText(), text("José de Alencar"));
    QCOMPARE(DataModulo->AutorAutor.asString(), text("José de Alencar"));
    // What the window paints is what it holds.
    QCoreApplication::processEvents();
    // The qualified call reads the text held by the QLineEdit itself, past any text() of DBEdit's
    // own.
    QCOMPARE(books->DBEdit1->QLineEdit::text(), QStringLiteral("A-01"));
}

void PesquisaComentarioTest::selectingAResultMovesNothing()
{
    TPesquisaComForm* form = open();
    scan(form, QStringLiteral("casa"));
    const auto before = DataModulo->Livro.bookmark();
    // Model rows leave out the title row: model row 0 is grid row 1, the first hit. visualRect()
    // answers in viewport coordinates, hence the click on the viewport.
    const QRect firstRow = form->SG1->visualRect(form->SG1->model()->index(0, 1));
    QTest::mouseClick(form->SG1->viewport(), Qt::LeftButton, {}, firstRow.center());
    QCOMPARE(form->SG1->currentIndex().row(), 0);
    QTest::keyClick(form->SG1, Qt::Key_Down);
    QCOMPARE(form->SG1->currentIndex().row(), 1);
    QCOMPARE(DataModulo->Livro.bookmark(), before);
    QCOMPARE(DataModulo->Livro.state(), dataset::Table::State::Browse);
}

void PesquisaComentarioTest::boxTakes100Characters()
{
    TPesquisaComForm* form = open();
    QCOMPARE(form->CE1->maxLength(), 100);
    form->CE1->setFocus();
    // Typed key by key, as a user would; of the 120 characters the last 20 must be refused.
    QTest::keyClicks(form->CE1, QString(120, u'x'));
    QCOMPARE(form->CE1->text(), QString(100, u'x'));
}

void PesquisaComentarioTest::buttonAndAltDownScanEnterDoesNothing()
{
    TPesquisaComForm* form = open();
    form->CE1->setFocus();
    QTest::keyClicks(form->CE1, QStringLiteral("casa"));
    QTest::keyClick(form->CE1, Qt::Key_Return);
    // The row count tells whether a scan ran, since "casa" adds three rows each time: still 2
    // after Enter, 5 after Alt+Down and 8 after the click.
    QCOMPARE(form->SG1->rowCount(), 2);
    QCOMPARE(form->focusWidget(), form->CE1);
    QTest::keyClick(form->CE1, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(form->SG1->rowCount(), 5);
    QTest::mouseClick(form->CE1->button(), Qt::LeftButton);
    QCOMPARE(form->SG1->rowCount(), 8);
}

void PesquisaComentarioTest::failedSettleEndsTheScan_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<bool>("barShown");
    // The edit is settled by the index switch, before the bar shows...
    QTest::newRow("another index") << "iLocalizacao" << false;
    // ...or, the index being the same, by the move to the first book.
    QTest::newRow("the same index") << "ititulo" << true;
}

void PesquisaComentarioTest::failedSettleEndsTheScan()
{
    QFETCH(QString, index);
    QFETCH(bool, barShown);
    TPesquisaComForm* form = open();
    // Leaves the table on "ititulo" and the bar hidden at 11. The two data rows differ from here
    // on only in the index set before the edit.
    scan(form, QStringLiteral("casa"));
    dataset::Table& books = DataModulo->Livro;
    books.setIndexName(index);
    // Makes any attempt to post the pending edit fail, which stands for a record that cannot be
    // saved when the scan has to leave it.
    books.setBeforePost([](dataset::Table&) { throw dataset::DatabaseError(QStringLiteral("Key violation.")); });
    books.edit();
    DataModulo->LivroEditora.setValue(QStringLiteral("Outra"));
    scan(form, QStringLiteral("a"));
    QCOMPARE(recordwindows::takeErrors(), QStringList{QStringLiteral("Key violation.")});
    // The rows were emptied before; nothing more ran.
    QCOMPARE(contents(form->SG1).hits, QStringList());
    QCOMPARE(form->SG1->rowCount(), 5);
    QCOMPARE(form->PB1->isVisible(), barShown);
    // Where the index switch fails, the bar is untouched and still at the 11 of the first scan.
    // Where the move to the first book fails, it has already been shown and set back to 0.
    QCOMPARE(form->PB1->value(), barShown ? 0 : 11);
    QCOMPARE(books.state(), dataset::Table::State::Edit);
    // The failed post leaves the edit open, so it is dropped before the handler is taken away;
    // otherwise the changed publisher could still be posted later.
    books.cancel();
    books.setBeforePost({});
}

void PesquisaComentarioTest::closingEnablesTheCommand()
{
    TPesquisaComForm* form = open();
    scan(form, QStringLiteral("casa"));
    // Taken after the scan, to show that closing the window moves neither the record nor the
    // index.
    const auto standing = DataModulo->Livro.bookmark();
    m_fixture->checkClosingEnablesCommand(form, QStringLiteral("button;menu item"));
    QCOMPARE(DataModulo->Livro.bookmark(), standing);
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("ititulo"));
    // A fresh window: empty box, title row and one empty row, the bar at 0 of 100.
    form = open();
    QCOMPARE(form->CE1->text(), QString());
    QCOMPARE(form->SG1->rowCount(), 2);
    QVERIFY(form->PB1->isVisible());
    QCOMPARE(form->PB1->maximum(), 100);
}

// The class has Q_OBJECT and is defined in a .cpp file, so its generated moc code has to be
// included here, after the definition.
TOMARIL_TEST_MAIN(PesquisaComentarioTest)
#include "tst_pesquisacomentario.moc"
