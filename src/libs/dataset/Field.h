#pragma once

#include "EditMask.h"
#include "Schema.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

namespace dataset {

class Row;
class Table;

// One field of a table's current record. Reads see the record being edited
// while there is one; a blank reads as empty text, 0 or false. A stored
// value that does not fit the field (put there by another tool) shows as
// blank, and reading its value throws an error naming table, record and field.
class Field {
public:
    Field(Table& table, FieldDef def);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const QString& name() const { return m_def.name; }
    FieldKind kind() const { return m_def.kind; }
    int size() const { return m_def.size; }
    const FieldDef& def() const { return m_def; }
    Table& table() const { return m_table; }

    const EditMask& editMask() const { return m_mask; }
    void setEditMask(const QString& mask) { m_mask = EditMask(mask); }

    // A typed two-digit year that would put the date after today is read in
    // the century before, as a date of birth must be.
    bool neverAfterToday() const { return m_neverAfterToday; }
    void setNeverAfterToday(bool never) { m_neverAfterToday = never; }
    // The day that typed two-digit years are read against: today, unless a
    // caller (a test) gives a clock of its own.
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }

    QVariant value() const;
    // This field's value in a record read by Table::visibleRows.
    QVariant valueIn(const Row& row) const;
    bool isNull() const;
    QString asString() const;
    int asInteger() const;
    bool asBoolean() const;
    QDate asDate() const;
    double asCurrency() const;

    // Writes the record being edited; texts longer than the field are cut to
    // its size, silently; an empty text or an invalid date makes the field blank.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

    // What a report or a read-only control shows: texts laid onto their mask,
    // dates and amounts in the system's formats, True/False.
    QString displayText() const;
    // The same for this field in a record read by Table::visibleRows.
    QString displayText(const Row& row) const;
    // What an edit control shows and takes back (dates as the mask has them).
    QString editText() const;
    void setEditText(const QString& text);

private:
    friend class Table;
    Table& m_table;
    FieldDef m_def;
    EditMask m_mask;
    bool m_neverAfterToday = false;
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };
    int m_column = -1; // the column of the open file it is bound to
};

} // namespace dataset
