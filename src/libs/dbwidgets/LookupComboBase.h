#pragma once

#include <QComboBox>
#include <QString>

#include <optional>

class QStyleOptionComboBox;

namespace dataset {
class DataSource;
class Field;
class Table;
} // namespace dataset

namespace dbwidgets {

class FieldLink;
class PendingRefresh;
class RecordListModel;

// What the look-up combos share: a data field of the edited table whose
// value names a record of a list table by its key field, shown by that
// record's display field.
//
// Showing a value moves the list table onto the record it names (an exact
// match, the list table settled first); a value that names none shows
// nothing and leaves the list table where it was. The drop-down list shows
// the list table's visible records in its current order and works on its
// cursor: opening it moves the table onto the shown record (or the first),
// and moving through it moves the table. Accepting an entry writes its key,
// as text, into the data field only while the data table takes writes; a key
// too long for the data field is refused, since a cut key would name another
// record. Up and Down on the closed box step the list table and pick; a
// printable key opens the list and searches it by display text.
//
// The stored value is looked up when the box next paints, takes an event or
// is read, or the event loop turns, not on every step of a walk over the
// data table.
class LookupComboBase : public QComboBox {
    Q_OBJECT

public:
    dataset::DataSource* dataSource() const;
    void setDataSource(dataset::DataSource* source);
    QString dataField() const;
    void setDataField(const QString& name);

    // Rows the drop-down list shows at a time.
    int dropDownCount() const { return maxVisibleItems(); }
    void setDropDownCount(int rows) { setMaxVisibleItems(rows); }

    // Whether the drop-down list widens to its longest entry, the closed box
    // keeping its width. Every entry is measured at each opening: for short lists.
    bool listFitsEntries() const { return m_listFitsEntries; }
    void setListFitsEntries(bool fit) { m_listFitsEntries = fit; }

    // What the box shows: the display text of the record the stored value
    // names, or nothing.
    const QString& shownText() const;

    void showPopup() override;

Q_SIGNALS:
    // A pick was refused: its key does not fit the data field.
    void pickRefused(const QString& keyText);

protected:
    LookupComboBase(int dropDownCount, QWidget* parent);

    dataset::DataSource* listSource() const;
    void setListSource(dataset::DataSource* source);
    const QString& keyField() const { return m_keyField; }
    void setKeyField(const QString& name);
    const QString& displayField() const { return m_displayField; }
    void setDisplayField(const QString& name);

    bool listVisible() const;
    // Empties the data field while its table takes writes; false when there
    // was nothing to empty.
    bool clearValue();

    // Enter and Escape are left to the subclasses and the window.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void initStyleOption(QStyleOptionComboBox* option) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    dataset::Table* listTable() const;
    QString storedValue() const;
    // Shows the stored value afresh, when it changed or `again` asks for it,
    // once the box is next seen or used.
    void showValue(bool again);
    void showPendingValue();
    // Moves the list table onto the record the stored value names.
    bool locateValue();
    void pickCurrent();
    void pickRow(int row);
    void step(bool forward);
    void follow(const QModelIndex& current);
    void listStateChanged();
    void lookUpAgain();
    void widenList();

    PendingRefresh* m_pending = nullptr; // first: events reach the box while the rest is made
    FieldLink* m_data;
    bool m_lookUpAgain = false; // a look-up waits for the box to be seen or used
    RecordListModel* m_list;
    QString m_keyField;
    QString m_displayField;
    std::optional<QString> m_lookedUp; // the stored value last shown
    QString m_shown;
    const dataset::Table* m_shownList = nullptr; // the open list table last looked in, compared only
    bool m_listFitsEntries = false;
};

} // namespace dbwidgets
