/*
 * Exercises a database grid against real table files, checking that its current row and the
 * table's cursor stay on one record whichever of the two moves first. Movement cases share one
 * table of a thousand styles, built once and rewound before each test, while cases that change
 * data build their own small book catalogue. The Shown helper binds a grid to a data source in a
 * shown window; a test then moves the table and reads the grid, or sends keys and clicks to the
 * grid and reads the table. Errors that reach the application are collected aside and must be gone
 * by the end of each test.
 */
#include "Catalogue.h"

#include <BoxAnswerer.h>
#include <TestApplication.h>

#include <dbwidgets/DBGrid.h>
#include <dbwidgets/RecordListModel.h>

#include <dataset/Errors.h>
#include <dataset/Field.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <memory>

using dbwidgets::DBGrid;

namespace {

// The number is padded to three digits so that name order equals number order, which makes a
// style's number its row: 7 gives "Estilo 007", sorted before "Estilo 010".
QString styleName(int row)
{
    return QStringLiteral("Estilo %1").arg(row, 3, 10, QLatin1Char('0'));
}

// Styles "Estilo 000" to "Estilo 999", in name order.
struct ManyStyles {
    // Members are destroyed in reverse order, so the source goes before the table it points to,
    // and the table before the files it reads.
    testsupport::TableFiles files;
    dataset::Table styles{QStringLiteral("Style")};
    dataset::DataSource source;

    ManyStyles()
    {
        QList<QVariantList> rows;
        for (int i = 0; i < 1000; ++i)
            rows.append({styleName(i)});
        files.create(QStringLiteral("Style.db"), catalogue::styleSchema(), rows);
        styles.setDirectory(files.directory());
        styles.setFileName(QStringLiteral("Style.db"));
        // The name index orders the records, which lets a test expect "Estilo 777" on row 777.
        styles.setIndexName(QStringLiteral("iName"));
        styles.open();
        source.setTable(&styles);
    }
    QString name() const { return styles.field(QStringLiteral("Name")).asString(); }
};

// A grid in a shown window, with an edit after it in the tab order.
struct Shown {
    catalogue::Window window;
    // Both widgets are children of the window's widget, which deletes them. Qt's tab order follows
    // construction, so the grid has to be made before the edit.
    DBGrid* grid = new DBGrid(&window.widget);
    QLineEdit* after = new QLineEdit(&window.widget);

    explicit Shown(dataset::DataSource& source, const QList<DBGrid::Column>& columns)
    {
        // At 200 pixels high the grid shows only a small part of a thousand rows, so a far move
        // has to scroll to keep its row in sight.
        grid->setGeometry(0, 0, 380, 200);
        after->setGeometry(0, 220, 100, 24);
        grid->setColumns(columns);
        grid->setDataSource(&source);
        grid->show();
        after->show();
        grid->setFocus();
        // Pending show, layout and focus events are handled here, before a test measures cells or
        // sends input.
        QCoreApplication::processEvents();
    }
    // The grid's current row, its text in the first column, and whether it shows.
    int row() const { return grid->currentIndex().row(); }
    // With no current index this gives an empty string, since an invalid index has no sibling and
    // no data.
    QString rowText() const { return grid->currentIndex().siblingAtColumn(0).data().toString(); }
    // A partly shown row counts as visible. Without a current row visualRect() is empty and
    // intersects nothing, so the answer is false.
    bool rowVisible() const
    {
        return grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex()));
    }
    // The point is in viewport coordinates, so clicks at it must be sent to the viewport and not
    // to the grid itself.
    QPoint cellCentre(int row, int column = 0) const
    {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
};

// An empty title falls back to the field's name, as showsTheDeclaredColumns() checks, and
// std::nullopt leaves a column without a font of its own.
const QList<DBGrid::Column> styleColumns{{QStringLiteral("Name"), QStringLiteral("Estilo"), 160, std::nullopt},
                                         {QStringLiteral("Code"), QString(), 50, std::nullopt}};

// Title has to stay first, because rowText() reads column 0 and the tests compare it with the
// table's current title.
const QList<DBGrid::Column> bookColumns{{QStringLiteral("Title"), QStringLiteral("Título"), 160, std::nullopt},
                                        {QStringLiteral("Shelf"), QStringLiteral("Localização"), 77, std::nullopt}};

} // namespace

// Slots ending in _data supply the rows for the test of the same name. Qt Test runs init(), the
// test and cleanup() once for each such row.
class DBGridTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One build serves the whole run, so tests may move the cursor of this table but must leave
    // its records as they are.
    void initTestCase() { m_many = std::make_unique<ManyStyles>(); }
    // Rewinding the shared cursor lets a test count on starting from row 0, wherever the one
    // before it stopped.
    void init()
    {
        testsupport::TestApplication::instance().takeErrors();
        m_many->styles.first();
    }
    // An unexpected error fails a test here even if its own checks passed. A test that provokes an
    // error must therefore take it out of the list itself.
    void cleanup() { QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty()); }
    void showsTheDeclaredColumns();
    void optionsShapeTheGrid();
    void rowFollowsTheCursor_data();
    void rowFollowsTheCursor();
    void keysMoveTheCursor_data();
    void keysMoveTheCursor();
    void pageKeysMoveByAPage();
    void clickMovesTheCursorSettlingFirst();
    void aFailedSettlingKeepsTheRow();
    void controlDeleteDeletesThroughTheRules_data();
    void controlDeleteDeletesThroughTheRules();
    void escapeCancelsThePendingEdit_data();
    void escapeCancelsThePendingEdit();
    void typingMovesNothing();
    void highlightsOnlyWhileFocused();
    void tabLeavesTheGrid();
    void followsTheTableClosingAndOpening();

private:
    std::unique_ptr<ManyStyles> m_many;
};

void DBGridTest::showsTheDeclaredColumns()
{
    catalogue::Fixture data;
    catalogue::Window window;
    DBGrid grid(&window.widget);
    // The cell font is larger than the grid's own, and the title font below is smaller than this
    // one, so neither can be mistaken for the other. Pixel sizes keep them independent of the
    // screen's resolution.
    QFont cells(QStringLiteral("Liberation Sans"));
    cells.setPixelSize(15);
    grid.setColumns({{QStringLiteral("Title"), QStringLiteral("Título"), 160, std::nullopt},
                     {QStringLiteral("StyleName"), QString(), 80, cells}});
    QFont titles(QStringLiteral("Liberation Sans"));
    titles.setPixelSize(9);
    grid.setTitleFont(titles);
    grid.setTitleColor(Qt::darkBlue);
    grid.setDataSource(&data.bookSource);
    const QAbstractItemModel* model = grid.model();
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Título"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("StyleName"));
    QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkBlue));
    QCOMPARE(grid.horizontalHeader()->font().pixelSize(), 9);
    QCOMPARE(grid.columnWidth(0), 160);
    QCOMPARE(grid.columnWidth(1), 80);
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("Memórias Póstumas"));
    QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("Naturalismo"));
    // A column's own font, given to the cells that draw it.
    QStyleOptionViewItem option;
    // The option carries the grid's own font, so column 0 is measured with that and column 1 with
    // its 15 pixels. The delegate is asked instead of the row, because both cells of a row share
    // one height.
    option.initFrom(&grid);
    const auto cellHeight = [&](int column) {
        const QModelIndex cell = model->index(0, column);
        return grid.itemDelegateForIndex(cell)->sizeHint(option, cell).height();
    };
    QVERIFY(cellHeight(1) > cellHeight(0));
    // The user neither resizes nor moves a column, nor sorts by a click.
    QVERIFY(!grid.horizontalHeader()->sectionsMovable());
    QCOMPARE(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(grid.horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    QVERIFY(!grid.horizontalHeader()->sectionsClickable());
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

void DBGridTest::optionsShapeTheGrid()
{
    catalogue::Fixture data;
    Shown shown(data.bookSource, bookColumns);
    DBGrid* grid = shown.grid;
    // The set of options is replaced as a whole, so whatever is left out is off: here the grid
    // lines, and in the empty set below the titles too.
    grid->setOptions(DBGrid::Titles | DBGrid::RowSelect);
    QVERIFY(grid->horizontalHeader()->isVisible());
    QVERIFY(!grid->verticalHeader()->isVisible());
    QVERIFY(!grid->showGrid());
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(grid->selectionModel()->isRowSelected(0, {}));
    // Dropping RowSelect must also redo the selection already made: of row 0 only the current cell
    // stays selected, not its neighbour in column 1.
    grid->setOptions({});
    QVERIFY(!grid->horizontalHeader()->isVisible());
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectItems);
    QVERIFY(grid->selectionModel()->isSelected(grid->model()->index(0, 0)));
    QVERIFY(!grid->selectionModel()->isSelected(grid->model()->index(0, 1)));
}

// A script is a list of steps parted by semicolons, with an argument after a colon and a repeat
// count after an asterisk. "last;prior;prior" goes through rows 999, 998 and 997, and
// "nearest:Estilo 300;next*200" ends on 500.
void DBGridTest::rowFollowsTheCursor_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("row");
    QTest::newRow("last") << "last" << 999;
    QTest::newRow("last, then back") << "last;prior;prior" << 997;
    QTest::newRow("nearest far down") << "nearest:Estilo 777" << 777;
    // "Z" sorts after every "Estilo" name, so the search finds no key at or beyond it and settles
    // on the last record.
    QTest::newRow("nearest past every key") << "nearest:Z" << 999;
    QTest::newRow("nearest, then steps past a window") << "nearest:Estilo 300;next*200" << 500;
    QTest::newRow("back to the first") << "nearest:Estilo 600;first" << 0;
    QTest::newRow("located") << "locate:Estilo 432" << 432;
}

void DBGridTest::rowFollowsTheCursor()
{
    QFETCH(QString, moves);
    QFETCH(int, row);
    Shown shown(m_many->source, styleColumns);
    QCOMPARE(shown.row(), 0);
    dataset::Table& styles = m_many->styles;
    for (const catalogue::Move& move : catalogue::movesOf(moves)) {
        for (int i = 0; i < move.times; ++i) {
            // A locate step for which moveCursor() returns false is carried out here, and the
            // record must be found.
            if (!catalogue::moveCursor(styles, move) && move.verb == QLatin1String("locate"))
                QVERIFY(styles.locate(QStringLiteral("Name"), move.argument));
            // The grid is compared after every single step, so one that lags and catches up later
            // still fails: "next*200" makes two hundred comparisons.
            QCOMPARE(shown.rowText(), m_many->name());
            QVERIFY(shown.rowVisible());
        }
    }
    QCOMPARE(shown.row(), row);
    QCOMPARE(shown.rowText(), styleName(row));
    QVERIFY(shown.grid->selectionModel()->isRowSelected(row, {}));
}

// "from" and "to" are style numbers and so also rows: Up from 500 must give 499. At the two ends,
// 0 and 999, a step outward must leave the cursor where it is.
void DBGridTest::keysMoveTheCursor_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("to");
    const Qt::KeyboardModifiers none;
    QTest::newRow("down") << 0 << int(Qt::Key_Down) << none << 1;
    QTest::newRow("up") << 500 << int(Qt::Key_Up) << none << 499;
    QTest::newRow("up on the first") << 0 << int(Qt::Key_Up) << none << 0;
    QTest::newRow("down on the last") << 999 << int(Qt::Key_Down) << none << 999;
    QTest::newRow("home") << 500 << int(Qt::Key_Home) << none << 0;
    QTest::newRow("end") << 3 << int(Qt::Key_End) << none << 999;
    QTest::newRow("ctrl+home") << 700 << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    QTest::newRow("ctrl+end") << 0 << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier) << 999;
    QTest::newRow("right keeps the record") << 10 << int(Qt::Key_Right) << none << 10;
}

void DBGridTest::keysMoveTheCursor()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, to);
    // The cursor is placed before the grid is bound, so the grid has to take up a position in the
    // middle of the table instead of starting at row 0.
    m_many->styles.findNearest(styleName(from));
    Shown shown(m_many->source, styleColumns);
    QCOMPARE(shown.row(), from);
    QTest::keyClick(shown.grid, Qt::Key(key), modifiers);
    QCOMPARE(m_many->name(), styleName(to));
    QCOMPARE(shown.row(), to);
    QVERIFY(shown.rowVisible());
}

void DBGridTest::pageKeysMoveByAPage()
{
    m_many->styles.findNearest(styleName(500));
    Shown shown(m_many->source, styleColumns);
    // Whole rows that fit in the viewport; a partly shown last row is not counted.
    const int page = shown.grid->viewport()->height() / shown.grid->rowHeight(0);
    // With at least four rows to a page, the lower bound below is 503 or more, so a plain one-row
    // step cannot pass for a page.
    QVERIFY(page > 3);
    QTest::keyClick(shown.grid, Qt::Key_PageDown);
    const int down = shown.row();
    // One row either way is allowed, since a page may keep a row in view or count the partly shown
    // one. With a page of 8, rows 507 to 509 pass.
    QVERIFY2(down >= 500 + page - 1 && down <= 500 + page + 1, qPrintable(QString::number(down)));
    QCOMPARE(m_many->name(), styleName(down));
    QTest::keyClick(shown.grid, Qt::Key_PageUp);
    QVERIFY(shown.row() < down);
    QCOMPARE(m_many->name(), styleName(shown.row()));
    QVERIFY(shown.rowVisible());
}

// A click on another row while an edit is pending must post the edit first and then move, since
// the cursor cannot leave a record with its changes unsettled.
void DBGridTest::clickMovesTheCursorSettlingFirst()
{
    catalogue::Fixture data;
    Shown shown(data.bookSource, bookColumns);
    data.books.edit();
    data.books.field(QStringLiteral("Shelf")).setValue(QStringLiteral("Z-99"));
    QTest::mouseClick(shown.grid->viewport(), Qt::LeftButton, {}, shown.cellCentre(2, 1));
    QCOMPARE(data.title(), QStringLiteral("Memórias Póstumas"));
    QCOMPARE(shown.row(), 2);
    QCOMPARE(data.books.state(), dataset::Table::State::Browse);
    // Browse state alone would also follow a cancelled edit. Going back to the edited book and
    // reading "Z-99" proves that the value was posted.
    data.goToBook(QStringLiteral("Dom Casmurro"));
    QCOMPARE(data.text("Shelf"), QStringLiteral("Z-99"));
    QCOMPARE(shown.row(), 0);
}

// When the post caused by a click is refused, the grid must undo its own move: cursor, current row
// and selection stay on the edited record, and the edit stays open.
void DBGridTest::aFailedSettlingKeepsTheRow()
{
    catalogue::Fixture data;
    Shown shown(data.bookSource, bookColumns);
    data.books.setBeforePost([](dataset::Table&) { throw dataset::DatabaseError(QStringLiteral("refused")); });
    data.books.edit();
    data.books.field(QStringLiteral("Shelf")).setValue(QStringLiteral("Z-99"));
    QTest::mouseClick(shown.grid->viewport(), Qt::LeftButton, {}, shown.cellCentre(3, 0));
    QCOMPARE(testsupport::TestApplication::instance().takeErrors(), QStringList{QStringLiteral("refused")});
    // Queued events run before the checks, so a row change that arrives late is caught too.
    QCoreApplication::processEvents();
    QCOMPARE(data.title(), QStringLiteral("Dom Casmurro"));
    QCOMPARE(data.books.state(), dataset::Table::State::Edit);
    QCOMPARE(shown.row(), 0);
    QVERIFY(shown.grid->selectionModel()->isRowSelected(0, {}));
    // The refusing hook is still set, so the edit is cancelled, not posted, before the fixture
    // goes.
    data.books.cancel();
}

// The fixture holds four books, so "left" is 3 after a deletion and 4 when the book is kept.
void DBGridTest::controlDeleteDeletesThroughTheRules_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("left");
    QTest::newRow("the rule lets it") << false << Qt::KeyboardModifiers(Qt::ControlModifier) << 3;
    QTest::newRow("the rule refuses") << true << Qt::KeyboardModifiers(Qt::ControlModifier) << 4;
    QTest::newRow("delete alone") << false << Qt::KeyboardModifiers() << 4;
}

void DBGridTest::controlDeleteDeletesThroughTheRules()
{
    QFETCH(bool, refused);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, left);
    catalogue::Fixture data;
    testsupport::BoxAnswerer boxes;
    int asked = 0;
    // The hook counts its calls and may refuse by throwing Abort, which must stay silent:
    // cleanup() would fail the test if it were reported as an error.
    data.books.setBeforeDelete([&](dataset::Table&) {
        ++asked;
        if (refused)
            throw dataset::Abort();
    });
    data.goToBook(QStringLiteral("Iracema"));
    Shown shown(data.bookSource, bookColumns);
    QCOMPARE(shown.row(), 1);
    QTest::keyClick(shown.grid, Qt::Key_Delete, modifiers);
    // Ctrl+Delete consults the rule exactly once, and Delete alone must not even get that far.
    QCOMPARE(asked, modifiers ? 1 : 0);
    QCOMPARE(data.books.recordCount(), left);
    QCOMPARE(shown.grid->model()->rowCount(), left);
    // The search succeeds just when the book was kept. It may move the cursor, and the last check
    // expects the grid to have followed.
    QCOMPARE(data.books.locate(QStringLiteral("Title"), QStringLiteral("Iracema")), left == 4);
    // The grid asks nothing of its own.
    QVERIFY(boxes.takeSeen().isEmpty());
    QCOMPARE(shown.rowText(), data.title());
}

void DBGridTest::escapeCancelsThePendingEdit_data()
{
    QTest::addColumn<bool>("insert");
    QTest::newRow("an edit") << false;
    QTest::newRow("an insertion") << true;
}

void DBGridTest::escapeCancelsThePendingEdit()
{
    QFETCH(bool, insert);
    catalogue::Fixture data;
    Shown shown(data.bookSource, bookColumns);
    // Another window's edit of the same table.
    insert ? data.books.insert() : data.books.edit();
    data.books.field(QStringLiteral("Title")).setValue(QStringLiteral("Zé"));
    QTest::keyClick(shown.grid, Qt::Key_Escape);
    QCOMPARE(data.books.state(), dataset::Table::State::Browse);
    QCOMPARE(data.books.recordCount(), 4);
    // The count of 4 proves that an insertion is gone, but would not reveal a posted edit, so the
    // new title is searched for as well.
    QVERIFY(!data.books.locate(QStringLiteral("Title"), QStringLiteral("Zé")));
    QCOMPARE(shown.rowText(), data.title());
    // With nothing pending it does nothing.
    QTest::keyClick(shown.grid, Qt::Key_Escape);
    QCOMPARE(data.books.state(), dataset::Table::State::Browse);
}

// Qt's item views normally answer typing with a search that selects a matching item. These
// characters begin "Estilo 500", so such a search would leave row 0.
void DBGridTest::typingMovesNothing()
{
    Shown shown(m_many->source, styleColumns);
    QTest::keyClicks(shown.grid, QStringLiteral("Estilo 5"));
    QCOMPARE(m_many->name(), styleName(0));
    QCOMPARE(shown.row(), 0);
}

void DBGridTest::highlightsOnlyWhileFocused()
{
    catalogue::Fixture data;
    Shown shown(data.bookSource, bookColumns);
    const QColor highlight = shown.grid->palette().color(QPalette::Active, QPalette::Highlight);
    // One pixel is sampled near the right edge of column 1, away from text that starts at the
    // left. Grabbing paints the viewport afresh, so the result follows a focus change at once.
    const auto highlighted = [&](int row) {
        const QImage image = shown.grid->viewport()->grab().toImage();
        const QRect cell = shown.grid->visualRect(shown.grid->model()->index(row, 1));
        return image.pixelColor(cell.right() - 2, cell.center().y()) == highlight;
    };
    QVERIFY(shown.grid->hasFocus());
    QVERIFY(highlighted(0));
    QVERIFY(!highlighted(1));
    shown.after->setFocus();
    QVERIFY(!highlighted(0));
    shown.grid->setFocus();
    QVERIFY(highlighted(0));
}

// Qt's item views can use Tab to walk through the cells; here it must pass to the next widget and
// leave the record alone.
void DBGridTest::tabLeavesTheGrid()
{
    catalogue::Fixture data;
    Shown shown(data.bookSource, bookColumns);
    QTest::keyClick(shown.grid, Qt::Key_Tab);
    QVERIFY(shown.after->hasFocus());
    QCOMPARE(data.title(), QStringLiteral("Dom Casmurro"));
    QTest::keyClick(shown.after, Qt::Key_Backtab);
    QVERIFY(shown.grid->hasFocus());
}

// Closing empties the grid and leaves no current row. Reopening starts at the first book, not at
// row 3 where the cursor stood before.
void DBGridTest::followsTheTableClosingAndOpening()
{
    catalogue::Fixture data;
    data.goToBook(QStringLiteral("O Cortiço"));
    Shown shown(data.bookSource, bookColumns);
    QCOMPARE(shown.row(), 3);
    data.books.close();
    QCOMPARE(shown.grid->model()->rowCount(), 0);
    QVERIFY(!shown.grid->currentIndex().isValid());
    data.books.open();
    QCOMPARE(shown.row(), 0);
    QCOMPARE(shown.rowText(), QStringLiteral("Dom Casmurro"));
    // The source gets another table while the grid stays bound to it, and the rows become the 11
    // styles in place of the 4 books.
    data.bookSource.setTable(&data.styles);
    QCOMPARE(shown.grid->model()->rowCount(), 11);
}

TOMARIL_TEST_MAIN(DBGridTest)
#include "tst_dbgrid.moc"
