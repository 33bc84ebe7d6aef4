/*
 * Keeps a table view's current row and a table's cursor in step, both ways. A move of the cursor
 * arrives as recordChanged and marks m_pending stale; the next event or currentIndex() call
 * flushes it, and followCursor() sets the row, the selection and the scroll position. A row chosen
 * in the view goes through currentChanged() to the model's moveTo(), while the row keys call the
 * table directly. m_following is set while the grid follows the cursor, so that this does not move
 * the cursor again.
 */
#include "DBGrid.h"

#include "PendingRefresh.h"
#include "RecordListModel.h"

#include <dataset/DataSource.h>
#include <dataset/Errors.h>
#include <dataset/Table.h>

#include <QBrush>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace dbwidgets {

namespace {

// Draws each column's cells in that column's font.
class ColumnFontDelegate : public QStyledItemDelegate {
public:
    ColumnFontDelegate(const QList<DBGrid::Column>& columns, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_columns(columns)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first because it may set the font itself, from the model's font
        // role.
        QStyledItemDelegate::initStyleOption(option, index);
        const int column = index.column();
        if (column >= 0 && column < m_columns.size() && m_columns[column].font)
            option->font = *m_columns[column].font;
    }

private:
    // Refers to the grid's own list, so fonts from a later setColumns() apply without a new
    // delegate.
    const QList<DBGrid::Column>& m_columns;
};

} // namespace

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new RecordListModel(this))
{
    m_pending = new PendingRefresh(this, [this] { followCursor(); });
    setModel(m_model);
    setItemDelegate(new ColumnFontDelegate(m_columns, this));
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionMode(SingleSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Connected after setModel(), so that the view's own reset, which drops the current index,
    // runs before the row is set again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::followCursor);
    applyOptions();
    fitRowHeight();
}

DBGrid::~DBGrid() = default;

dataset::DataSource* DBGrid::dataSource() const
{
    return m_model->dataSource();
}

void DBGrid::setDataSource(dataset::DataSource* source)
{
    if (dataset::DataSource* previous = m_model->dataSource()) {
        disconnect(previous, nullptr, this, nullptr);
        // recordChanged is connected to m_pending and not to the grid, so it needs a disconnect of
        // its own.
        disconnect(previous, nullptr, m_pending, nullptr);
    }
    m_model->setDataSource(source);
    if (source)
        connect(source, &dataset::DataSource::recordChanged, m_pending, &PendingRefresh::markStale);
    applyColumns();
    followCursor();
}

dataset::Table* DBGrid::table() const
{
    // Gives null without a source, without a table and for a closed table, so the key handler has
    // one pointer to test.
    dataset::DataSource* source = m_model->dataSource();
    dataset::Table* bound = source ? source->table() : nullptr;
    return bound && bound->active() ? bound : nullptr;
}

void DBGrid::setColumns(const QList<Column>& columns)
{
    m_columns = columns;
    QStringList names;
    for (const Column& column : m_columns)
        names << column.fieldName;
    // The model gets the names first, as applyColumns() addresses titles and widths by column
    // number.
    m_model->setFieldNames(names);
    applyColumns();
}

void DBGrid::applyColumns()
{
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& column = m_columns[i];
        m_model->setHeaderData(i, Qt::Horizontal, column.title.isEmpty() ? column.fieldName : column.title);
        if (m_titleColor.isValid())
            m_model->setHeaderData(i, Qt::Horizontal, QBrush(m_titleColor), Qt::ForegroundRole);
        setColumnWidth(i, column.width);
    }
}

void DBGrid::setOptions(Options options)
{
    m_options = options;
    applyOptions();
}

void DBGrid::applyOptions()
{
    horizontalHeader()->setVisible(m_options.testFlag(Titles));
    setSelectionBehavior(m_options.testFlag(RowSelect) ? SelectRows : SelectItems);
    setShowGrid(false);
    followCursor();
}

QFont DBGrid::titleFont() const
{
    return horizontalHeader()->font();
}

void DBGrid::setTitleFont(const QFont& font)
{
    horizontalHeader()->setFont(font);
}

void DBGrid::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    applyColumns();
}

// Every row is as high as the font needs: rows are never measured one by one.
void DBGrid::fitRowHeight()
{
    // The style's minimum height could otherwise keep the rows higher than wanted; a font 13 high
    // gives rows of 15.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
}

void DBGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
}

// Hides a method that is not virtual, so a call through a QTableView pointer does not flush.
QModelIndex DBGrid::currentIndex() const
{
    m_pending->flush();
    return QTableView::currentIndex();
}

bool DBGrid::event(QEvent* event)
{
    // m_pending is still null while the constructor makes the model, whose parenting already sends
    // the grid a child event.
    if (m_pending)
        m_pending->flush();
    return QTableView::event(event);
}

// The viewport takes the paint and mouse events.
bool DBGrid::viewportEvent(QEvent* event)
{
    m_pending->flush();
    return QTableView::viewportEvent(event);
}

void DBGrid::followCursor()
{
    // The former value comes back on every way out, so a nested call leaves the flag set for the
    // outer one.
    const QScopedValueRollback following(m_following, true);
    const int row = m_model->currentRow();
    if (row < 0) {
        selectionModel()->clear();
        return;
    }
    // Keeps the column the current index was in; without a current index the column is -1 and
    // becomes 0.
    const QModelIndex at = m_model->index(row, std::max(currentIndex().column(), 0));
    // NoUpdate leaves the selection alone, since showSelection() decides it by the focus.
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    showSelection();
    scrollTo(at);
}

// The current row is highlighted only while the grid has the focus.
void DBGrid::showSelection()
{
    const QModelIndex at = currentIndex();
    if (!hasFocus() || !at.isValid()) {
        // Removes the highlight but keeps the current index, so the row and column are still known
        // when the focus returns.
        selectionModel()->clearSelection();
        return;
    }
    const QItemSelectionModel::SelectionFlags flags = m_options.testFlag(RowSelect)
        ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
        : QItemSelectionModel::ClearAndSelect;
    selectionModel()->select(at, flags);
}

// A row chosen by mouse or key moves the cursor; the grid then shows where
// the cursor is, which is another row when settling the table failed.
void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // A move within a row, say from column 0 to column 2 of row 5, concerns no other record and
    // stops here.
    if (m_following || !current.isValid() || (previous.isValid() && current.row() == previous.row()))
        return;
    dataset::guarded([&] { m_model->moveTo(current.row()); });
    // Queued, so that the row is set back only after the view has finished the change it is
    // reporting here.
    if (m_model->currentRow() != current.row())
        QMetaObject::invokeMethod(this, &DBGrid::followCursor, Qt::QueuedConnection);
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    dataset::Table* bound = table();
    // Up, Down, Home and End move the table's cursor whatever modifiers are held, and the grid
    // catches up through m_pending. The page keys fall through to QTableView and come back by way
    // of currentChanged().
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (bound)
            dataset::guarded([&] { event->key() == Qt::Key_Down ? bound->next() : bound->prior(); });
        event->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (bound)
            dataset::guarded([&] { event->key() == Qt::Key_End ? bound->last() : bound->first(); });
        event->accept();
        return;
    case Qt::Key_Delete:
        if (!control)
            break;
        // This handler asks no question before it removes the record, unlike DBNavigator's Delete.
        // Without Ctrl the key goes to the base class.
        if (bound && bound->canModify() && !bound->isEmpty())
            dataset::guarded([&] { bound->remove(); });
        event->accept();
        return;
    case Qt::Key_Escape:
        if (bound)
            dataset::guarded([&] { bound->cancel(); });
        // Accepted even with no open table, so that Escape does not go on to close a dialog around
        // the grid.
        event->accept();
        return;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

// Typing searches nothing: the cells are not edited, and the record moves
// only by the row keys and the mouse.
void DBGrid::keyboardSearch(const QString&)
{
}

void DBGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // hasFocus() already gives the new state when a focus event arrives, so the same call serves
    // gaining and losing it.
    showSelection();
}

void DBGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    showSelection();
}

} // namespace dbwidgets
