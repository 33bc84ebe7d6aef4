#pragma once

#include <dataset/DataSource.h>
#include <dataset/Row.h>

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace dataset {
class Field;
class Table;
} // namespace dataset

namespace dbwidgets {

// The visible records of a data source's table, in the cursor's order, one
// row each, with a column per named field. Records are read without moving
// the cursor, in one window of rows at a time, from a record whose row is
// known (the window's edges, the current record, either end), so scrolling
// and stepping cost the same anywhere in the table; only a jump far from all
// of them reads by offset. The model resets when the table's visible records
// or their order may have changed.
class RecordListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The stored value of a cell, and the record's bookmark.
    enum Role { ValueRole = Qt::UserRole, BookmarkRole };

    explicit RecordListModel(QObject* parent = nullptr);

    dataset::DataSource* dataSource() const { return m_source; }
    void setDataSource(dataset::DataSource* source);
    const QStringList& fieldNames() const { return m_fieldNames; }
    void setFieldNames(const QStringList& names);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The current record's cells show what its pending edit holds.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Column titles are the field names unless set otherwise.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    // Display texts that begin with a text, without regard to case. When the
    // table's order starts with the column's field, such texts stand together
    // and one index seek finds them; otherwise the rows are read in list
    // order, in growing windows.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    // The row of the table's current record; -1 when it has none.
    int currentRow() const;
    // Moves the table's cursor onto the row's record (settling first);
    // false when the record is no longer visible.
    bool moveTo(int row);

private:
    dataset::Table* table() const;
    dataset::Field* fieldAt(int column) const;
    const dataset::Row* rowAt(int row) const;
    void readWindow(int row) const;
    std::vector<dataset::Row> readRows(const dataset::Table& table, int start, int end) const;
    void keepWindow(int start, std::vector<dataset::Row> rows, int around) const;
    std::optional<int> windowRowOf(std::int64_t rowid) const;
    int rowNumberOf(const dataset::Row& record) const;
    std::optional<int> rowNear(const dataset::Row& record) const;
    template <typename Visit>
    void scan(const dataset::Row& from, int fromRow, int toRow, Visit visit) const;
    void reset();
    void stateChanged();
    void currentValuesChanged();

    QPointer<dataset::DataSource> m_source;
    QStringList m_fieldNames;
    std::map<std::pair<int, int>, QVariant> m_headers; // by section and role
    const dataset::Table* m_shownTable = nullptr; // the open table the rows come from, compared only
    mutable std::optional<int> m_count;
    mutable int m_windowStart = 0;
    mutable std::vector<dataset::Row> m_window;
    mutable bool m_readFailed = false;
    // The current record's rowid and row, as last found.
    mutable std::optional<std::pair<std::int64_t, int>> m_current;
};

} // namespace dbwidgets
