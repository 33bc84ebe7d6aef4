/*
 * Shows texts in a table view through a private item model that stores them itself, so callers
 * need no data source. The public methods turn grid rows into model rows by subtracting one, treat
 * row 0 as the titles, and pass the work on. The model ignores writes to cells outside its size,
 * changes its vectors and emits the signals that make the view follow. Columns and rows must
 * therefore be counted out with setColCount and setRowCount before texts are written.
 */
#include "StringGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include <algorithm>
#include <vector>

namespace dbwidgets {

// Row 0 of the grid is the model's header; grid row r is model row r - 1.
// Only the rows up to the last one written hold texts.
class StringGridModel : public QAbstractTableModel {
public:
    explicit StringGridModel(QObject* parent)
        : QAbstractTableModel(parent)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rowCount; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_titles.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return text(index.column(), index.row());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
            return {};
        return m_titles[std::size_t(section)];
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QString text(int column, int row) const
    {
        // The last test is against the stored rows, not the row count: in a model of 1000 rows
        // with texts only up to row 4, m_cells has 5 entries and row 700 reads as empty.
        if (column < 0 || column >= columnCount() || row < 0 || std::size_t(row) >= m_cells.size())
            return {};
        return m_cells[std::size_t(row)][std::size_t(column)];
    }

    QString title(int column) const
    {
        return column >= 0 && column < columnCount() ? m_titles[std::size_t(column)] : QString();
    }

    void setColumnCount(int count)
    {
        count = std::max(count, 0);
        beginResetModel();
        m_titles.resize(std::size_t(count));
        // Stored rows change width together with the titles, because text() checks a column only
        // against columnCount() before indexing the row.
        for (std::vector<QString>& row : m_cells)
            row.resize(std::size_t(count));
        endResetModel();
    }

    void setRowCount(int count)
    {
        count = std::max(count, 0);
        // Growing only announces the rows: from 3 to 10, rows 3 to 9 are inserted and m_cells
        // stays as it is.
        if (count > m_rowCount) {
            beginInsertRows({}, m_rowCount, count - 1);
            m_rowCount = count;
            endInsertRows();
        } else if (count < m_rowCount) {
            beginRemoveRows({}, count, m_rowCount - 1);
            m_rowCount = count;
            // Texts of removed rows are dropped, so growing again later brings back empty rows.
            // This also keeps m_cells from outgrowing m_rowCount, which clearRows() needs for
            // valid indexes.
            if (m_cells.size() > std::size_t(count))
                m_cells.resize(std::size_t(count));
            endRemoveRows();
        }
    }

    void setTitle(int column, const QString& text)
    {
        if (column < 0 || column >= columnCount())
            return;
        m_titles[std::size_t(column)] = text;
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    }

    void setText(int column, int row, const QString& text)
    {
        if (column < 0 || column >= columnCount() || row < 0 || row >= m_rowCount)
            return;
        if (std::size_t(row) >= m_cells.size()) {
            // A row past the stored ones already reads as empty, so an empty text needs neither
            // memory nor a signal.
            if (text.isEmpty())
                return;
            // Rows skipped on the way are made at full width too: writing row 6 with 2 rows stored
            // adds rows 2 to 6, each with columnCount() empty strings.
            m_cells.resize(std::size_t(row) + 1, std::vector<QString>(std::size_t(columnCount())));
        }
        m_cells[std::size_t(row)][std::size_t(column)] = text;
        const QModelIndex changed = index(row, column);
        Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
    }

    void clearRows(int first, int last)
    {
        first = std::max(first, 0);
        // Rows past the stored ones are empty already, so a `last` far beyond them costs nothing.
        last = std::min(last, int(m_cells.size()) - 1);
        if (first > last)
            return;
        // A range that reaches the last stored row is cut off. Of 8 stored rows, clearing 3 to 7
        // leaves 3, while clearing 3 to 5 must empty them in place, as rows 6 and 7 keep their
        // positions.
        if (std::size_t(last) + 1 == m_cells.size())
            m_cells.resize(std::size_t(first));
        else
            for (int row = first; row <= last; ++row)
                std::fill(m_cells[std::size_t(row)].begin(), m_cells[std::size_t(row)].end(), QString());
        // The indexes stay valid after the cut, since index() goes by m_rowCount, which has not
        // changed.
        Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole});
    }

private:
    std::vector<QString> m_titles;
    std::vector<std::vector<QString>> m_cells;
    // Rows without the title row; may be far more than m_cells holds.
    int m_rowCount = 0;
};

StringGrid::StringGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new StringGridModel(this))
{
    // The view does not take ownership of a model; this one is freed with the grid because the
    // grid is its parent.
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false); // Tab leaves the grid
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Lets a column be set as narrow as 0 pixels, which the style's own minimum would prevent.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
}

int StringGrid::colCount() const
{
    return m_model->columnCount();
}

void StringGrid::setColCount(int count)
{
    m_model->setColumnCount(count);
}

int StringGrid::rowCount() const
{
    return m_model->rowCount() + 1;
}

void StringGrid::setRowCount(int count)
{
    // A count of 5 gives 4 model rows; 0 or less is taken as 1, the title row alone.
    m_model->setRowCount(std::max(count, 1) - 1);
}

QString StringGrid::cell(int column, int row) const
{
    return row == 0 ? m_model->title(column) : m_model->text(column, row - 1);
}

void StringGrid::setCell(int column, int row, const QString& text)
{
    if (row == 0)
        m_model->setTitle(column, text);
    else
        m_model->setText(column, row - 1, text);
}

void StringGrid::clearRows(int first, int last)
{
    // Grid rows 1 to 3 are model rows 0 to 2. A `first` of 0 is raised to 1, so the titles are
    // kept.
    m_model->clearRows(std::max(first, 1) - 1, last - 1);
}

int StringGrid::colWidth(int column) const
{
    return columnWidth(column);
}

void StringGrid::setColWidth(int column, int width)
{
    setColumnWidth(column, width);
}

int StringGrid::defaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void StringGrid::setDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    // The title row is a separate header widget and does not follow the row height by itself.
    horizontalHeader()->setFixedHeight(height);
}

} // namespace dbwidgets
