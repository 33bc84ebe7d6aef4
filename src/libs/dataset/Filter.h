#pragma once

#include <QString>
#include <QVariant>

namespace dataset {

class DataSource;

// A filter condition in its text form: one field compared with one value,
// as in "Retirada=false" or "Retirada<>True". The value is true or false, a
// number, or a text in single quotes. A blank field compares as it reads:
// empty text, 0 or false.
struct FilterExpression {
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    QString field;
    Op op = Op::Equal;
    QVariant value; // bool, double or QString

    // Throws DatabaseError naming the text when it is not such a condition.
    static FilterExpression parse(const QString& text);
};

// A filter that narrows the table of a data source while it is active. Every
// window bound to that table sees the narrowed view; the filter stays in
// force while the table is closed and opened again.
class Filter {
public:
    explicit Filter(DataSource& source, QString text = {});
    // Takes the filter off the table, leaving any pending edit pending.
    ~Filter();
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    const QString& text() const { return m_text; }
    void setText(const QString& text);

    bool active() const { return m_active; }
    // On: settles the table, installs the filter, moves to the first visible
    // record. Off: settles, removes it, keeps the record (the first one when
    // the view was empty).
    void setActive(bool active);

private:
    DataSource& m_source;
    QString m_text;
    bool m_active = false;
};

} // namespace dataset
