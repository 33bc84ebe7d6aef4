#include "Value_p.h"

#include "Errors.h"
#include "Sqlite_p.h"

#include <QLocale>
#include <QStringList>

#include <limits>

namespace dataset::value {

namespace {

// Day, month and year of two digits each (the year of four unless asked
// otherwise) in the order and with the separator of the system's short date.
QString shortDatePattern(bool twoDigitYear)
{
    QStringList parts;
    QChar separator = u'/';
    QChar previous;
    for (const QChar c : QLocale().dateFormat(QLocale::ShortFormat)) {
        if (c == previous)
            continue;
        previous = c;
        if (c == u'd')
            parts << QStringLiteral("dd");
        else if (c == u'M')
            parts << QStringLiteral("MM");
        else if (c == u'y')
            parts << (twoDigitYear ? QStringLiteral("yy") : QStringLiteral("yyyy"));
        else if (!c.isLetter() && parts.size() == 1)
            separator = c;
    }
    return parts.join(separator);
}

bool masksTwoDigitYear(const EditMask& mask)
{
    int digits = 0;
    for (const auto& position : mask.positions())
        digits += position.literal ? 0 : 1;
    return digits == 6;
}

// A two-digit year falls in the hundred years that end twenty years from now.
int fullYear(int twoDigits)
{
    const int now = QDate::currentDate().year();
    int year = now - now % 100 + twoDigits;
    if (year > now + 20)
        year -= 100;
    return year;
}

QDate parseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate date = QLocale().toDate(trimmed, shortDatePattern(false));
    if (!date.isValid()) {
        date = QLocale().toDate(trimmed, shortDatePattern(true));
        if (date.isValid())
            date.setDate(fullYear(date.year() % 100), date.month(), date.day());
    }
    if (!date.isValid())
        throw DatabaseError(QStringLiteral("'%1' is not a valid date").arg(text));
    return date;
}

int parseInteger(const QString& text)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw DatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return int(number);
}

double parseNumber(const QString& text)
{
    const QLocale locale;
    QString plain = text.trimmed();
    plain.remove(locale.currencySymbol()).remove(locale.groupSeparator());
    bool ok = false;
    double number = locale.toDouble(plain.trimmed(), &ok);
    if (!ok)
        number = plain.trimmed().toDouble(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return number;
}

bool parseBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    throw DatabaseError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

} // namespace

QString cut(const QString& text, int characters)
{
    qsizetype end = 0;
    for (int count = 0; end < text.size() && count < characters; ++count)
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return end < text.size() ? text.left(end) : text;
}

QVariant normalized(const FieldDef& def, const QVariant& value)
{
    if (value.isNull() || (isText(value) && value.toString().isEmpty()))
        return {};
    switch (def.kind) {
    case FieldKind::Text:
        return cut(value.toString(), def.size);
    case FieldKind::Date: {
        const QDate date = isText(value) ? parseDate(value.toString()) : value.toDate();
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldKind::AutoInc:
    case FieldKind::Integer:
        if (isText(value))
            return parseInteger(value.toString());
        if (value.toLongLong() < std::numeric_limits<int>::min() || value.toLongLong() > std::numeric_limits<int>::max())
            throw DatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
        return value.toInt();
    case FieldKind::Boolean:
        return isText(value) ? parseBoolean(value.toString()) : value.toBool();
    case FieldKind::Currency:
        return isText(value) ? parseNumber(value.toString()) : value.toDouble();
    }
    return {};
}

QVariant fromEditText(const FieldDef& def, const EditMask& mask, const QString& text)
{
    if (!mask.isEmpty() && mask.isBlank(text))
        return {};
    if (def.kind == FieldKind::Text && !mask.isEmpty() && !mask.savesLiterals()) {
        QString stripped;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (i >= mask.positions().size() || !mask.positions()[i].literal)
                stripped += text[i];
        return normalized(def, stripped);
    }
    return normalized(def, text);
}

QString asString(FieldKind kind, const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case FieldKind::Text:
        return value.toString();
    case FieldKind::Date:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case FieldKind::AutoInc:
    case FieldKind::Integer:
        return QString::number(value.toInt());
    case FieldKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Currency:
        return QLocale().toString(value.toDouble(), 'g', 15);
    }
    return {};
}

QString displayText(FieldKind kind, const EditMask& mask, const QVariant& value)
{
    if (kind == FieldKind::Text && !mask.isEmpty())
        return mask.format(value.toString());
    if (kind == FieldKind::Currency && !value.isNull())
        return QLocale().toCurrencyString(value.toDouble());
    return asString(kind, value);
}

QString editText(FieldKind kind, const EditMask& mask, const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case FieldKind::Date:
        return QLocale().toString(value.toDate(), shortDatePattern(masksTwoDigitYear(mask)));
    case FieldKind::Currency: {
        QLocale plain;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(value.toDouble(), 'f', 2);
    }
    default:
        return asString(kind, value);
    }
}

void bind(sqlite::Statement& statement, int index, FieldKind kind, const QVariant& value)
{
    if (value.isNull()) {
        statement.bindNull(index);
        return;
    }
    switch (kind) {
    case FieldKind::Text:
        statement.bind(index, value.toString());
        break;
    case FieldKind::Date:
        statement.bind(index, storedText(value.toDate()));
        break;
    case FieldKind::AutoInc:
    case FieldKind::Integer:
    case FieldKind::Boolean:
        statement.bind(index, std::int64_t(value.toLongLong()));
        break;
    case FieldKind::Currency:
        statement.bind(index, value.toDouble());
        break;
    }
}

// Parsed by hand: reading a date is on the path of every step through a table.
QDate storedDate(const QByteArray& text)
{
    const auto digits = [&text](int from, int count) {
        int number = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            number = number * 10 + (text[i] - '0');
        }
        return number;
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return {};
    const int year = digits(0, 4);
    const int month = digits(5, 2);
    const int day = digits(8, 2);
    return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
}

QString storedText(const QDate& date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

} // namespace dataset::value
