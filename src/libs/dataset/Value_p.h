#pragma once

// Conversions between field values, texts and stored columns.

#include "EditMask.h"
#include "Schema.h"

#include <QDate>
#include <QVariant>

namespace dataset::sqlite {
class Statement;
}

namespace dataset::value {

// A value as the field keeps it (QString, QDate, int, bool or double; null
// for blank). Throws DatabaseError when the value cannot be converted.
QVariant normalized(const FieldDef& def, const QVariant& value);
// How a typed date with a two-digit year is read: in the hundred years that
// end twenty years after `today`, or, for a date that may not lie ahead (a
// date of birth), in the century before when it would come after `today`.
struct DateReading {
    QDate today;
    bool neverAfterToday = false;
};

// The same conversion for a value typed into an edit control: amounts as the
// system's locale writes them, separators in their places.
QVariant fromEditText(const FieldDef& def, const EditMask& mask, const QString& text, const DateReading& dates);

QString asString(FieldKind kind, const QVariant& value);
QString displayText(FieldKind kind, const EditMask& mask, const QVariant& value);
QString editText(FieldKind kind, const EditMask& mask, const QVariant& value);

void bind(sqlite::Statement& statement, int index, FieldKind kind, const QVariant& value);

// Dates as the files keep them: "yyyy-mm-dd".
QDate storedDate(const QByteArray& text);
QString storedText(const QDate& date);

// Texts cut to a number of characters (code points), never inside a pair.
QString cut(const QString& text, int characters);

} // namespace dataset::value
