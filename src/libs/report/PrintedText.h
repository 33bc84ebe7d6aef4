#pragma once

#include <QDateTime>
#include <QString>

namespace dataset {
class Field;
}

namespace report {

class Element;

// What a data field prints for its table's current record: the field's
// display text; nothing when the value cannot be read.
QString printedText(const Element& element);
// The date-time element's text: the system's short date, a blank and the
// long time without a time zone; no time at exactly 00:00:00.
QString dateTimeText(const QDateTime& moment);

} // namespace report
