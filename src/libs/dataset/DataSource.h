#pragma once

#include <QObject>

namespace dataset {

class Field;
class Table;

// Binds controls to a table. Every data source of a table hears every change
// of that table's one cursor, whichever window caused it.
class DataSource : public QObject {
    Q_OBJECT

public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    Table* table() const { return m_table; }
    void setTable(Table* table);

    // Whether typing into a bound control may start an edit by itself.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }

    // True while the table takes writes; starts an edit first where
    // autoEdit allows it.
    bool ensureEditing();

Q_SIGNALS:
    // The table opened or closed, or its state (browse, edit, insert) changed.
    void stateChanged();
    // The visible records or their order may have changed.
    void datasetChanged();
    // The cursor stands on another record, or the current one was re-read.
    void recordChanged();
    // One field of the current record was written.
    void fieldChanged(const dataset::Field* field);
    // Bound controls should write what they hold into their fields now: the
    // table is about to post.
    void updateRecord();

private:
    friend class Table;
    Table* m_table = nullptr;
    bool m_autoEdit = true;
};

} // namespace dataset
