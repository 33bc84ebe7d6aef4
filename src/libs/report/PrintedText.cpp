/*
 * Turns live values into the strings a report prints: a table field's display text and a moment in
 * the system's locale. Both functions keep no state, and an empty string stands for nothing to
 * print.
 */
#include "PrintedText.h"

#include "Definition.h"

#include <dataset/Field.h>
#include <dataset/Table.h>

#include <QLocale>
#include <QRegularExpression>

namespace report {

QString printedText(const Element& element)
{
    dataset::Table* table = element.table();
    if (!table || !table->active())
        return {};
    try {
        // An unknown field name gives an empty string, as does a std::exception thrown while
        // reading.
        const dataset::Field* field = table->findField(element.fieldName());
        return field ? field->displayText() : QString();
    } catch (const std::exception&) {
        return {};
    }
}

namespace {

// The system's long time format without its time-zone part.
QString longTimeWithoutZone()
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // "HH:mm:ss t" becomes "HH:mm:ss " here, and trimmed() drops the blank left at the end.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return format.trimmed();
}

} // namespace

QString dateTimeText(const QDateTime& moment)
{
    const QLocale locale;
    QString text = locale.toString(moment.date(), QLocale::ShortFormat);
    const QTime time = moment.time();
    // Milliseconds are not looked at, so 00:00:00.500 still prints the date alone.
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text += u' ' + locale.toString(time, longTimeWithoutZone());
    return text;
}

} // namespace report
