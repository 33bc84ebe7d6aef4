#include "RecordListModel.h"

#include <dataset/DataSource.h>
#include <dataset/Errors.h>
#include <dataset/Field.h>
#include <dataset/Table.h>


namespace dbwidgets {

namespace {

constexpr int windowSize = 64;
constexpr int firstSearchWindow = 256;
constexpr int largestSearchWindow = 16384;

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
        connect(m_source, &QObject::destroyed, this, &RecordListModel::reset);
    }
    m_shownTable = table();
    m_count.reset();
    m_window.clear();
    m_readFailed = false;
    endResetModel();
}

// A new edit changes no visible record; another table, or one opened or
// closed, changes them all.
void RecordListModel::stateChanged()
{
    if (table() != m_shownTable)
        reset();
}

void RecordListModel::setFieldNames(const QStringList& names)
{
    beginResetModel();
    m_fieldNames = names;
    m_headers.clear();
    endResetModel();
}

void RecordListModel::reset()
{
    beginResetModel();
    m_shownTable = table();
    m_count.reset();
    m_window.clear();
    m_readFailed = false;
    endResetModel();
}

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

const dataset::Row* RecordListModel::rowAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    if (row < m_windowStart || row >= m_windowStart + int(m_window.size())) {
        // A read that failed is not tried again at every repaint.
        if (m_readFailed)
            return nullptr;
        m_window.clear();
        m_windowStart = std::max(row - windowSize / 4, 0);
        if (const dataset::Table* bound = table()) {
            m_readFailed = true;
            dataset::guarded([&] {
                m_window = bound->visibleRows(m_windowStart, windowSize);
                m_readFailed = false;
            });
        }
        if (row >= m_windowStart + int(m_window.size()))
            return nullptr;
    }
    return &m_window[size_t(row - m_windowStart)];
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
    return role == ValueRole ? field->valueIn(*row) : QVariant(field->displayText(*row));
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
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
    QModelIndexList found;
    const auto enough = [&] { return hits >= 0 && found.size() >= hits; };
    const auto scan = [&](int from, int to) {
        int window = firstSearchWindow;
        for (int offset = from; offset < to && !enough();) {
            std::vector<dataset::Row> rows;
            dataset::guarded([&] { rows = bound->visibleRows(offset, std::min(window, to - offset)); });
            if (rows.empty())
                return;
            for (size_t i = 0; i < rows.size() && !enough(); ++i)
                if (field->displayText(rows[i]).startsWith(prefix, Qt::CaseInsensitive))
                    found << index(offset + int(i), start.column());
            offset += int(rows.size());
            window = std::min(window * 2, largestSearchWindow);
        }
    };
    // From the start row to the end, then, wrapping, from the top to it.
    scan(start.row(), count);
    if (flags.testFlag(Qt::MatchWrap))
        scan(0, start.row());
    return found;
}

int RecordListModel::currentRow() const
{
    const dataset::Table* bound = table();
    if (!bound || !bound->bookmark())
        return -1;
    int row = -1;
    dataset::guarded([&] { row = bound->currentPosition(); });
    return row;
}

bool RecordListModel::moveTo(int row)
{
    dataset::Table* bound = table();
    const dataset::Row* record = rowAt(row);
    if (!bound || !record)
        return false;
    return bound->gotoBookmark(record->rowid());
}

} // namespace dbwidgets
