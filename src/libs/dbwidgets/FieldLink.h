#pragma once

#include <dataset/DataSource.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace dataset {
class Field;
class Table;
} // namespace dataset

namespace dbwidgets {

// What a data-aware control holds of its data source: the one field it shows,
// the news that it should show that field afresh, and the moment it must
// write what it holds. The control never touches the table's storage.
class FieldLink : public QObject {
    Q_OBJECT

public:
    explicit FieldLink(QObject* parent = nullptr);

    dataset::DataSource* dataSource() const { return m_source; }
    void setDataSource(dataset::DataSource* source);
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);

    dataset::Table* table() const;
    // The bound field; null while the link is incomplete or the table lacks it.
    dataset::Field* field() const;
    // The table takes writes now (it is being edited or inserted).
    bool editing() const;
    // Typing may start an edit by itself (the data source's autoEdit).
    bool canStartEdit() const;
    // Makes the table take writes where the data source allows it; an error
    // is reported and reads as false.
    bool edit();

    // Runs when the table is about to post: the control writes what it holds.
    // An exception from it refuses the post under way.
    void setWriter(std::function<void()> writer) { m_writer = std::move(writer); }

Q_SIGNALS:
    // The record, the table's state or the bound field changed.
    void changed();

private:
    void connectSource();
    void writeForPost();

    QPointer<dataset::DataSource> m_source;
    QString m_fieldName;
    std::function<void()> m_writer;
};

} // namespace dbwidgets
