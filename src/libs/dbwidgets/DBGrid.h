#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QList>
#include <QString>
#include <QTableView>

#include <optional>

namespace dataset {
class DataSource;
class Table;
} // namespace dataset

namespace dbwidgets {

class PendingRefresh;
class RecordListModel;

// A grid over the visible records of a data source's table, in the cursor's
// order, one row per record and a column per declared field. Its current row
// is the table's current record both ways: moving the cursor anywhere moves
// the row, and selecting a row (mouse, arrows, page keys, Home/End) moves the
// cursor, settling the table first. Records are read in windows as the grid
// scrolls, never the whole table.
//
// Ctrl+Delete deletes the current record through the table's rules; Esc
// cancels the table's pending edit, whichever window made it. The cells are
// never edited here; the user can neither resize nor move the columns, and
// Tab leaves the grid.
class DBGrid : public QTableView {
    Q_OBJECT

public:
    enum Option {
        // A row of column titles above the records.
        Titles = 0x1,
        // The whole current row is selected, not one cell.
        RowSelect = 0x2,
    };
    Q_ENUM(Option)
    Q_DECLARE_FLAGS(Options, Option)
    Q_FLAG(Options)

    struct Column {
        QString fieldName;
        // The title shown; empty shows the field's name.
        QString title;
        int width = 64;
        // The cells' font; none uses the grid's own font.
        std::optional<QFont> font;
    };

    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    dataset::DataSource* dataSource() const;
    void setDataSource(dataset::DataSource* source);

    const QList<Column>& columns() const { return m_columns; }
    void setColumns(const QList<Column>& columns);

    Options options() const { return m_options; }
    void setOptions(Options options);

    // The font and colour of the title row.
    QFont titleFont() const;
    void setTitleFont(const QFont& font);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);

    void keyboardSearch(const QString& search) override;

    // As QAbstractItemView's, brought up to date with the cursor first.
    QModelIndex currentIndex() const;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    dataset::Table* table() const;
    void applyColumns();
    void applyOptions();
    void fitRowHeight();
    // Shows the table's current record as the current row. A move of the
    // cursor is followed when the grid is next seen or used, not on every
    // step of a walk over the table.
    void followCursor();
    void showSelection();

    PendingRefresh* m_pending = nullptr; // first: events reach the grid while the rest is made
    RecordListModel* m_model;
    bool m_following = false;
    QList<Column> m_columns;
    Options m_options = Options(Titles) | RowSelect;
    QColor m_titleColor;
};

} // namespace dbwidgets

Q_DECLARE_OPERATORS_FOR_FLAGS(dbwidgets::DBGrid::Options)
