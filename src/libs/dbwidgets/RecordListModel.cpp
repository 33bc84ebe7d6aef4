/*
 * Presents a table's visible records as model rows while holding only a small window of them.
 * Views ask data(), which goes through rowAt() and loads a new window when the row lies outside
 * the held one. The row count, the window and the current record's row are caches filled by const
 * methods on demand; they stay valid only until the next reset, which drops them together.
 * Searches and look-ups of the current row read by key beside known records and may leave the
 * window where they ended, so that the view's next reads find it loaded.
 */
#include "RecordListModel.h"

#include <dataset/Collation.h>
#include <dataset/DataSource.h>
#include <dataset/Errors.h>
#include <dataset/Field.h>
#include <dataset/Table.h>

#include <QScopeGuard>

#include <algorithm>

namespace dbwidgets {

namespace {

using dataset::Row;
using dataset::Table;

// Enough rows for a tall grid painted from one window.
constexpr int windowSize = 128;
// A cursor moved from elsewhere by a step or a few is looked for this far
// beside the window before its row is counted.
constexpr int besideWindow = 16;
// Beyond this distance from every known record, one read by offset is cheaper
// than reading every record in between.
constexpr int keysetReach = 512;
// A search reads few rows at first, since a hit is often near, then doubles its reads up to the
// larger size: 256, 512, 1024 and so on to 16384.
constexpr int firstSearchWindow = 256;
constexpr int largestSearchWindow = 16384;

// Rows read from a record standing at row `at`, the first of them at `start`.
struct Rows {
    int start = 0;
    std::vector<Row> rows;
};

// A record whose row is known: a null record stands before the first row (at
// -1) or after the last (at the row count).
struct Anchor {
    // Not owned: the record must outlive the anchor.
    const Row* record = nullptr;
    int at = -1;

    // How many records reading [start, end) from here reads.
    int cost(int start, int end) const { return std::max(0, at - start) + std::max(0, end - at - 1); }
};

// Reads the rows [start, end) by key, backwards and forwards from the anchor. With the anchor at
// 100, the range [90, 110) takes 10 records before it, the anchor itself and 9 after it, which is
// the 19 that cost() gives.
Rows readFrom(const Table& table, const Anchor& anchor, int start, int end)
{
    Rows read;
    if (start < anchor.at) {
        std::vector<Row> before = table.visibleRowsFrom(anchor.record, false, anchor.at - start);
        std::reverse(before.begin(), before.end());
        // The backward read comes nearest first, hence the reversal. If it finds fewer records
        // than asked for, the start lands later than requested, which readRows() notices.
        read.start = anchor.at - int(before.size());
        const size_t past = size_t(std::max(0, anchor.at - end));
        // Drops the records between the range and the anchor: for [100, 128) from an anchor at
        // 200, 100 records are read and the last 72 go.
        before.resize(before.size() - std::min(past, before.size()));
        read.rows = std::move(before);
    } else {
        read.start = std::max(start, anchor.at + 1);
    }
    if (anchor.record && anchor.at >= start && anchor.at < end)
        read.rows.push_back(*anchor.record);
    if (end > anchor.at + 1) {
        std::vector<Row> after = table.visibleRowsFrom(anchor.record, true, end - anchor.at - 1);
        // Records between the anchor and the range are read but not kept: for [20, 30) from an
        // anchor at 10, 19 are read and the first 9 skipped, so the rows start at 20.
        const size_t skip = size_t(std::max(0, start - anchor.at - 1));
        if (read.rows.empty())
            read.start = anchor.at + 1 + int(std::min(skip, after.size()));
        for (size_t i = skip; i < after.size(); ++i)
            read.rows.push_back(std::move(after[i]));
    }
    return read;
}

} // namespace

RecordListModel::RecordListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void RecordListModel::setDataSource(dataset::DataSource* source)
{
    if (source == m_source)
        return;
    beginResetModel();
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &dataset::DataSource::datasetChanged, this, &RecordListModel::reset);
        connect(m_source, &dataset::DataSource::stateChanged, this, &RecordListModel::stateChanged);
        connect(m_source, &dataset::DataSource::fieldChanged, this, &RecordListModel::currentValuesChanged);
        // The QPointer is already null when destroyed is emitted, so this reset finds no table and
        // leaves the model without rows.
        connect(m_source, &QObject::destroyed, this, &RecordListModel::reset);
    }
    m_shownTable = table();
    // The caches must be empty before endResetModel(), because views ask for rows again as soon as
    // it signals.
    m_count.reset();
    m_window.clear();
    m_current.reset();
    m_readFailed = false;
    endResetModel();
}

// A new edit changes no visible record, only what the current one shows;
// another table, or one opened or closed, changes them all.
void RecordListModel::stateChanged()
{
    // table() is null for a closed table, so opening and closing show up here as a changed
    // pointer, just as a switch to another table does.
    if (table() != m_shownTable)
        reset();
    else
        currentValuesChanged();
}

void RecordListModel::currentValuesChanged()
{
    // Uses only a row that is already known; when none is, nothing is emitted and no record is
    // counted for it.
    if (m_current && m_current->second < rowCount() && columnCount() > 0)
        Q_EMIT dataChanged(index(m_current->second, 0), index(m_current->second, columnCount() - 1));
}

void RecordListModel::setFieldNames(const QStringList& names)
{
    beginResetModel();
    m_fieldNames = names;
    // Titles are stored by column number, so they would end up over the wrong fields if kept. The
    // window can stay, as it holds whole records whatever the columns are.
    m_headers.clear();
    endResetModel();
}

void RecordListModel::reset()
{
    beginResetModel();
    m_shownTable = table();
    m_count.reset();
    m_window.clear();
    m_current.reset();
    m_readFailed = false;
    endResetModel();
}

// The bound table while it is open, else null, so callers need a single test for no source, no
// table and a closed table.
dataset::Table* RecordListModel::table() const
{
    dataset::Table* bound = m_source ? m_source->table() : nullptr;
    return bound && bound->active() ? bound : nullptr;
}

dataset::Field* RecordListModel::fieldAt(int column) const
{
    const dataset::Table* bound = table();
    return bound && column >= 0 && column < m_fieldNames.size() ? bound->findField(m_fieldNames[column]) : nullptr;
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_count) {
        // Set before the count is tried: if counting fails, the model stays empty until the next
        // reset instead of counting again at every call.
        m_count = 0;
        if (const dataset::Table* bound = table())
            dataset::guarded([&] { m_count = bound->recordCount(); });
    }
    return *m_count;
}

int RecordListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fieldNames.size());
}

// Null for a row out of range or one that could not be read. The pointer leads into the window and
// is good only until the window is next replaced or cleared.
const dataset::Row* RecordListModel::rowAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    if (row < m_windowStart || row >= m_windowStart + int(m_window.size())) {
        // A read that failed is not tried again at every repaint.
        if (m_readFailed)
            return nullptr;
        // Assumes failure until the read has come through, since an error leaves the lambda before
        // the flag is cleared. A reset or a window kept by a search clears it as well.
        m_readFailed = true;
        dataset::guarded([&] {
            readWindow(row);
            m_readFailed = false;
        });
        // The read can return fewer rows than the count promised, so the row is checked against
        // the new window.
        if (row < m_windowStart || row >= m_windowStart + int(m_window.size()))
            return nullptr;
    }
    return &m_window[size_t(row - m_windowStart)];
}

// Reads the window that holds `row` from the nearest record whose row is
// known, or by offset from the nearer end when every one is far.
void RecordListModel::readWindow(int row) const
{
    const dataset::Table* bound = table();
    m_window.clear();
    if (!bound)
        return;
    const int count = rowCount();
    // Puts a quarter of the window above the row, held within the table. Of 1000 rows, row 500
    // gives 468 to 595; row 990 would start at 958 but is pulled back to 872, so the window stays
    // full.
    const int start = std::clamp(row - windowSize / 4, 0, std::max(0, count - windowSize));
    const int end = std::min(count, start + windowSize);
    m_windowStart = start;
    m_window = readRows(*bound, start, end);
}

std::vector<dataset::Row> RecordListModel::readRows(const dataset::Table& bound, int start, int end) const
{
    const int count = rowCount();
    // Both ends are known without any read: the null records stand just outside the table, at -1
    // and at the count.
    std::vector<Anchor> anchors{{nullptr, -1}, {nullptr, count}};
    if (!m_window.empty()) {
        anchors.push_back({&m_window.front(), m_windowStart});
        anchors.push_back({&m_window.back(), m_windowStart + int(m_window.size()) - 1});
    }
    const Row* current = bound.currentRecord();
    // The current record serves as an anchor only if the remembered row belongs to it; after a
    // cursor move the remembered row may be another record's.
    if (current && m_current && m_current->first == current->rowid())
        anchors.push_back({current, m_current->second});
    const Anchor nearest = *std::min_element(anchors.begin(), anchors.end(), [&](const Anchor& a, const Anchor& b) {
        return a.cost(start, end) < b.cost(start, end);
    });
    // The limit is 640 records read, the window's own included.
    if (nearest.cost(start, end) <= keysetReach + windowSize) {
        Rows read = readFrom(bound, nearest, start, end);
        // A different start means that the rows do not line up with the numbers asked for, so they
        // are dropped and read by offset.
        if (read.start == start)
            return std::move(read.rows);
    }
    // Skips from whichever end is nearer. For [7000, 7128) of 10000 rows that is the far end: 2872
    // records are skipped instead of 7000, and the rows, which come last first, are turned round.
    if (start <= count - end)
        return bound.visibleRows(start, end - start);
    std::vector<Row> rows = bound.visibleRowsFromEnd(count - end, end - start);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// Keeps at most a window of `rows` (the first standing at `start`) around row `around`.
void RecordListModel::keepWindow(int start, std::vector<dataset::Row> rows, int around) const
{
    // With 256 rows from 1000 and around at 1200, the window starts at 1168: 168 rows are skipped
    // and the remaining 88 kept.
    const int from = std::max(start, around - windowSize / 4);
    const size_t skip = std::min(size_t(from - start), rows.size());
    const size_t take = std::min(size_t(windowSize), rows.size() - skip);
    m_window.assign(std::make_move_iterator(rows.begin() + std::ptrdiff_t(skip)),
                    std::make_move_iterator(rows.begin() + std::ptrdiff_t(skip + take)));
    m_windowStart = from;
    m_readFailed = false;
}

std::optional<int> RecordListModel::windowRowOf(std::int64_t rowid) const
{
    for (size_t i = 0; i < m_window.size(); ++i)
        if (m_window[i].rowid() == rowid)
            return m_windowStart + int(i);
    return std::nullopt;
}

// The row of a visible record: from the window, the ends or the rows beside
// the window, where a jump to an end or a step lands; else counted.
int RecordListModel::rowNumberOf(const dataset::Row& record) const
{
    // Tried from cheapest to dearest: the first two look-ups read nothing, rowNear() reads a few
    // records, and the count may have to pass over much of the table.
    if (const std::optional<int> row = windowRowOf(record.rowid()))
        return *row;
    if (m_current && m_current->first == record.rowid())
        return m_current->second;
    if (const std::optional<int> row = rowNear(record))
        return *row;
    // Rows are numbered from 0, so the number of visible records before this one is its row. Both
    // callers wrap this in guarded().
    return table()->visibleRowsBefore(record);
}

// Looks for the record at either end and then up to 16 rows beyond each edge of the window. Needs
// an open table; returns nothing when the record is farther off.
std::optional<int> RecordListModel::rowNear(const dataset::Row& record) const
{
    const dataset::Table* bound = table();
    const auto find = [&](const std::vector<Row>& rows) -> std::optional<size_t> {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].rowid() == record.rowid())
                return i;
        return std::nullopt;
    };
    if (find(bound->visibleRowsFrom(nullptr, true, 1)))
        return 0;
    if (find(bound->visibleRowsFrom(nullptr, false, 1)))
        return rowCount() - 1;
    if (!m_window.empty()) {
        const int windowEnd = m_windowStart + int(m_window.size());
        std::vector<Row> after = bound->visibleRowsFrom(&m_window.back(), true, besideWindow);
        if (const std::optional<size_t> i = find(after)) {
            // The rows just read become the window, so a cursor that keeps stepping the same way
            // is found beside it again without a count.
            keepWindow(windowEnd, std::move(after), windowEnd + int(*i));
            return windowEnd + int(*i);
        }
        std::vector<Row> before = bound->visibleRowsFrom(&m_window.front(), false, besideWindow);
        if (const std::optional<size_t> i = find(before)) {
            // These rows come nearest first: with the window starting at 100, index 0 is row 99
            // and index 2 is row 97.
            const int row = m_windowStart - 1 - int(*i);
            const int start = m_windowStart - int(before.size());
            std::reverse(before.begin(), before.end());
            keepWindow(start, std::move(before), row);
            return row;
        }
    }
    return std::nullopt;
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != ValueRole && role != BookmarkRole))
        return {};
    const dataset::Row* row = rowAt(index.row());
    if (!row)
        return {};
    if (role == BookmarkRole)
        return QVariant::fromValue(row->rowid());
    const dataset::Field* field = fieldAt(index.column());
    if (!field)
        return {};
    const dataset::Table* bound = table();
    // While the current record is being edited, its new values are in the fields and not yet in
    // the stored row, so its cells are read from the field itself.
    if (bound->state() == dataset::Table::State::Edit && bound->bookmark() == row->rowid())
        return role == ValueRole ? field->value() : QVariant(field->displayText());
    return role == ValueRole ? field->valueIn(*row) : QVariant(field->displayText(*row));
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        // Edit and display titles share one entry here and in setHeaderData(), so a title set
        // under either role is found under both.
        const int shownRole = role == Qt::EditRole ? Qt::DisplayRole : role;
        if (const auto set = m_headers.find({section, shownRole}); set != m_headers.end())
            return set->second;
    }
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_fieldNames.size())
        return m_fieldNames[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RecordListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fieldNames.size())
        return false;
    m_headers[{section, role == Qt::EditRole ? int(Qt::DisplayRole) : role}] = value;
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

// Visits the rows from `from`, standing at `fromRow`, up to `toRow` in list
// order, reading windows by key, while `visit` asks for more; keeps the window
// where it stopped.
template <typename Visit>
void RecordListModel::scan(const dataset::Row& from, int fromRow, int toRow, Visit visit) const
{
    const dataset::Table* bound = table();
    // The first batch is the starting record alone, so a search that ends there reads nothing
    // more.
    std::vector<Row> batch{from};
    int batchStart = fromRow;
    int size = firstSearchWindow;
    while (!batch.empty()) {
        for (size_t i = 0; i < batch.size(); ++i) {
            const int row = batchStart + int(i);
            if (row >= toRow || !visit(row, batch[i])) {
                // Keeps the rows around the stopping point, so that showing a hit needs no further
                // read. When the records run out instead, the old window stays.
                keepWindow(batchStart, std::move(batch), row);
                return;
            }
        }
        // The next read starts from the batch's last record, so the batch must stay in place until
        // the read has returned.
        std::vector<Row> next = bound->visibleRowsFrom(&batch.back(), true, size);
        batchStart += int(batch.size());
        batch = std::move(next);
        size = std::min(size * 2, largestSearchWindow);
    }
}

// Handles only case-blind prefix searches on display text at the top level, with or without
// wrapping; other searches go to the base class. Hits come in list order from the start row, then,
// if wrapping, from the top down to the row before the start.
QModelIndexList RecordListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                       Qt::MatchFlags flags) const
{
    Qt::MatchFlags searchFlags = flags;
    searchFlags.setFlag(Qt::MatchWrap, false);
    const dataset::Table* bound = table();
    const dataset::Field* field = fieldAt(start.column());
    if (role != Qt::DisplayRole || searchFlags != Qt::MatchStartsWith || !bound || !field || start.parent().isValid())
        return QAbstractTableModel::match(start, role, value, hits, flags);
    const QString prefix = value.toString();
    const int count = rowCount();
    const int startRow = start.row();
    QModelIndexList found;
    if (startRow < 0 || startRow >= count)
        return found;
    const bool wrap = flags.testFlag(Qt::MatchWrap);
    // A negative hits asks for every match.
    const auto enough = [&] { return hits >= 0 && found.size() >= hits; };
    const auto hit = [&](int row, const Row& record) {
        if (field->displayText(record).startsWith(prefix, Qt::CaseInsensitive))
            found << index(row, start.column());
        return !enough();
    };
    // Hits are gathered outside the guarded part, so a read that fails midway still leaves those
    // found before it.
    dataset::guarded([&] {
        if (bound->orderGroupsBeginnings(field->name())) {
            // The texts that begin alike, ignoring accents too, stand together
            // from the one the index finds: only they are read.
            const QString folded = dataset::foldProbe(prefix);
            const auto alike = [&](const Row& record) {
                return dataset::foldProbe(field->displayText(record)).startsWith(folded);
            };
            // The looser test decides when to stop, the stricter one in hit() what to report: a
            // text that differs only by accents is passed over without ending the run.
            const auto visit = [&](int row, const Row& record) { return alike(record) && hit(row, record); };
            const std::optional<Row> first = bound->nearestRow(prefix);
            if (!first || !alike(*first))
                return;
            const int firstRow = rowNumberOf(*first);
            // If the matching run is rows 40 to 49 and the start is 45, this visits 45 to 49,
            // stops at 50, then wraps to 40 to 44. A start at or before the run takes it whole,
            // leaving nothing to wrap to.
            if (startRow > firstRow) {
                if (const Row* at = rowAt(startRow))
                    scan(Row(*at), startRow, count, visit);
                if (wrap && !enough())
                    scan(*first, firstRow, startRow, visit);
            } else {
                scan(*first, firstRow, count, visit);
            }
            return;
        }
        if (const Row* at = rowAt(startRow))
            scan(Row(*at), startRow, count, hit);
        if (wrap && !enough() && startRow > 0)
            if (const Row* top = rowAt(0))
                scan(Row(*top), 0, startRow, hit);
    });
    return found;
}

int RecordListModel::currentRow() const
{
    const dataset::Table* bound = table();
    const dataset::Row* current = bound ? bound->currentRecord() : nullptr;
    if (!current)
        return -1;
    // The remembered row counts only for the same rowid, so a moved cursor is looked up afresh.
    if (m_current && m_current->first == current->rowid())
        return m_current->second;
    int row = -1;
    dataset::guarded([&] { row = rowNumberOf(*current); });
    // A failed look-up leaves -1 and is not remembered, so the next call tries again.
    if (row >= 0)
        m_current = {current->rowid(), row};
    return row;
}

bool RecordListModel::moveTo(int row)
{
    dataset::Table* bound = table();
    const dataset::Row* record = rowAt(row);
    if (!bound || !record)
        return false;
    // Copied out now, because a reset during the move clears the window that the record lies in.
    const std::int64_t rowid = record->rowid();
    // Settling may post an edit and reorder the rows: the row is known only
    // when nothing was reset meanwhile.
    bool reset = false;
    const QMetaObject::Connection watch =
        connect(this, &QAbstractItemModel::modelReset, this, [&reset] { reset = true; });
    // The watcher refers to a local variable, so it must be disconnected however this method is
    // left.
    const auto unwatch = qScopeGuard([&watch] { disconnect(watch); });
    const bool moved = bound->gotoBookmark(rowid);
    // After a reset the old number may belong to another record; it is then left for currentRow()
    // to find anew.
    if (moved && !reset)
        m_current = {rowid, row};
    return moved;
}

} // namespace dbwidgets
