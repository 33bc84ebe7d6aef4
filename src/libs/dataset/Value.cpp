/*
 * Converts field values between three forms: a typed QVariant, the text a person types or reads,
 * and what SQLite stores. normalized and fromEditText turn input into a value of the field's kind,
 * make blank input null and throw DatabaseError for text they cannot read; asString, displayText
 * and editText go the other way. Typed dates are written and parsed with the order and separator
 * of the system's short date, so what editText shows can be read back. bind and storedText write
 * to a statement, and storedDate reads a stored date without using the locale.
 */
#include "Value_p.h"

#include "Errors.h"
#include "Sqlite_p.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <tuple>

namespace dataset::value {

namespace {

// The order of day, month and year in the system's short date, and its separator.
struct DateOrder {
    QString fields; // "dMy" or another order of the three letters
    QChar separator = u'/';
};

DateOrder shortDateOrder()
{
    DateOrder order;
    for (const QChar c : QLocale().dateFormat(QLocale::ShortFormat)) {
        // A repeated letter counts once, and only characters between the first and second field
        // can set the separator: "dd/MM/yyyy" gives the fields "dMy" and '/'.
        if ((c == u'd' || c == u'M' || c == u'y') && !order.fields.contains(c))
            order.fields += c;
        else if (!c.isLetter() && order.fields.size() == 1)
            order.separator = c;
    }
    return order;
}

// Day, month and year of two digits each (the year of four unless asked
// otherwise) in the order and with the separator of the system's short date.
QString shortDatePattern(bool twoDigitYear)
{
    const DateOrder order = shortDateOrder();
    QStringList parts;
    for (const QChar c : order.fields)
        parts << (c == u'y' ? QString(twoDigitYear ? 2 : 4, c) : QString(2, c));
    return parts.join(order.separator);
}

// Six places to fill mean two each for day, month and year. An eight-place mask, or one without
// positions, leaves the year at four digits.
bool masksTwoDigitYear(const EditMask& mask)
{
    int digits = 0;
    for (const auto& position : mask.positions())
        digits += position.literal ? 0 : 1;
    return digits == 6;
}

// Accepts only ASCII digits, and refuses empty text, so callers need no separate check for a
// missing part.
bool allDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The century comes first, so that 29/02/00 is a day of 2000.
int fullYear(int twoDigits, int month, int day, const DateReading& reading)
{
    // Picks the one year within a hundred-year window, from 79 years back to 20 ahead. With 2024
    // as today's year, 44 stays 2044 while 45 becomes 2045 and then 1945. The upward step matters
    // late in a century: in 1990, 05 is first 1905 and then 2005.
    const int now = reading.today.year();
    int year = now - now % 100 + twoDigits;
    if (year > now + 20)
        year -= 100;
    else if (year <= now - 80)
        year += 100;
    const auto after = [&reading](int y, int m, int d) {
        const QDate& t = reading.today;
        return std::tie(y, m, d) > std::make_tuple(t.year(), t.month(), t.day());
    };
    // The whole date is compared, not just the year: if today is 10 May 2024, 10/05/24 stays in
    // 2024 but 11/05/24 goes to 1924.
    if (reading.neverAfterToday && after(year, month, day))
        year -= 100;
    return year;
}

// Blank text throws here like any other malformed date, so callers must turn blanks into null
// first.
QDate parseDate(const QString& text, const DateReading& reading)
{
    const DateOrder order = shortDateOrder();
    const QStringList parts = text.trimmed().split(order.separator);
    int day = 0;
    int month = 0;
    int year = 0;
    // Both counts must be three before the loop, which indexes the parts and the fields together.
    bool wellFormed = parts.size() == 3 && order.fields.size() == 3;
    qsizetype yearDigits = 0;
    for (qsizetype i = 0; wellFormed && i < 3; ++i) {
        const QString part = parts[i].trimmed();
        const QChar field = order.fields[i];
        wellFormed = allDigits(part) && (field == u'y' ? part.size() == 2 || part.size() == 4 : part.size() <= 2);
        (field == u'd' ? day : field == u'M' ? month : year) = part.toInt();
        if (field == u'y')
            yearDigits = part.size();
    }
    // The number of digits typed decides, not the value: "24" gets a century, while "0024" remains
    // the year 24.
    if (wellFormed && yearDigits == 2)
        year = fullYear(year, month, day, reading);
    // Digits alone do not make a day; 31/02 passes the loop and is refused here because QDate is
    // invalid.
    const QDate date = wellFormed ? QDate(year, month, day) : QDate();
    if (!date.isValid())
        throw DatabaseError(QStringLiteral("'%1' is not a valid date").arg(text));
    return date;
}

// Reads 64 bits first, so that 3000000000 parses and is then refused by the range check instead of
// being narrowed.
int parseInteger(const QString& text)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw DatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return int(number);
}

// The lenient reader, for text given to normalized. Group separators are dropped wherever they
// stand, so with '.' as separator "1.23,4" reads as 123.4, which parseTypedAmount refuses.
double parseNumber(const QString& text)
{
    const QLocale locale;
    QString plain = text.trimmed();
    plain.remove(locale.currencySymbol()).remove(locale.groupSeparator());
    bool ok = false;
    double number = locale.toDouble(plain.trimmed(), &ok);
    // Falls back to the plain C notation: where the decimal sign is a comma and groups are parted
    // by spaces, "2.5" fails above and is read here.
    if (!ok)
        number = plain.trimmed().toDouble(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return number;
}

// An amount as the system's locale writes it ("1.234,56", "R$ 2,50", "2"):
// groups of three digits between the group separators, one decimal
// separator; "2.50" or "1.23,4" is refused rather than read as another sum.
double parseTypedAmount(const QString& text)
{
    const QLocale locale;
    const auto refuse = [&text] {
        return DatabaseError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    };
    QString rest = text.trimmed();
    bool negative = false;
    // Called before and after the currency symbol, so "-R$ 2,50" and "R$ -2,50" both work. A
    // second sign is not taken; it stays in the text and fails the digit check.
    const auto takeSign = [&] {
        if (!negative && rest.startsWith(locale.negativeSign())) {
            negative = true;
            rest = rest.mid(locale.negativeSign().size()).trimmed();
        }
    };
    takeSign();
    if (rest.startsWith(locale.currencySymbol()))
        rest = rest.mid(locale.currencySymbol().size()).trimmed(); // a normal or a no-break space
    takeSign();

    const QStringList halves = rest.split(locale.decimalPoint());
    if (halves.size() > 2)
        throw refuse();
    const QString fraction = halves.size() == 2 ? halves[1] : QString();
    // A decimal separator must be followed by digits: "2," is refused, though ",50" is accepted as
    // 0.50.
    if (halves.size() == 2 && !allDigits(fraction))
        throw refuse();
    const QStringList groups = halves[0].split(locale.groupSeparator());
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString& group = groups[i];
        // A lone group may have any length, so "1234" passes. With separators the first group has
        // one to three digits and the others exactly three: "1.234" passes, "2.50" fails on its
        // second group.
        const bool placed = groups.size() == 1 ? group.isEmpty() || allDigits(group)
            : i == 0                          ? allDigits(group) && group.size() <= 3
                                              : allDigits(group) && group.size() == 3;
        if (!placed)
            throw refuse();
    }
    const QString whole = groups.join(QString());
    // Catches text that held nothing but a sign or a currency symbol.
    if (whole.isEmpty() && fraction.isEmpty())
        throw refuse();
    const double amount = QStringLiteral("0%1.%2").arg(whole, fraction).toDouble();
    return negative ? -amount : amount;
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

// Counts code points, not UTF-16 units, so a surrogate pair is never split. Cutting a letter, an
// emoji and a letter to two characters keeps three units.
QString cut(const QString& text, int characters)
{
    qsizetype end = 0;
    for (int count = 0; end < text.size() && count < characters; ++count)
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return end < text.size() ? text.left(end) : text;
}

QVariant normalized(const FieldDef& def, const QVariant& value)
{
    // Empty text is null for every kind, Text included. Text of spaces is not empty: a Text field
    // keeps it, while the parsers of the other kinds refuse it.
    if (value.isNull() || (isText(value) && value.toString().isEmpty()))
        return {};
    switch (def.kind) {
    case FieldKind::Text:
        return cut(value.toString(), def.size);
    case FieldKind::Date: {
        const QDate date = isText(value) ? parseDate(value.toString(), {QDate::currentDate()}) : value.toDate();
        // A non-text value that yields no valid date becomes null instead of an error.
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

QVariant fromEditText(const FieldDef& def, const EditMask& mask, const QString& text, const DateReading& dates)
{
    // Must come first: a blank masked entry can still contain the mask's literals, which the
    // parsers below would refuse.
    if (!mask.isEmpty() && mask.isBlank(text))
        return {};
    // These two kinds bypass normalized, so that the caller's `dates` settles two-digit years and
    // amounts are read strictly.
    if (def.kind == FieldKind::Date || def.kind == FieldKind::Currency) {
        if (text.trimmed().isEmpty())
            return {};
        return def.kind == FieldKind::Date ? QVariant(parseDate(text, dates)) : QVariant(parseTypedAmount(text));
    }
    if (def.kind == FieldKind::Text && !mask.isEmpty() && !mask.savesLiterals()) {
        QString stripped;
        // Text and mask are matched by index; characters past the mask's end are kept. Literals go
        // before normalized cuts to the field's size, so they take up none of it.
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
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads as 0.3.
        return QLocale().toString(value.toDouble(), 'g', 15);
    }
    return {};
}

QString displayText(FieldKind kind, const EditMask& mask, const QVariant& value)
{
    // A null text still goes through the mask, as an empty string. A null currency skips the next
    // branch and shows as empty, not as a zero amount.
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
        // Without group separators and with two decimals, 1234.5 is edited as "1234,50" where the
        // comma is the decimal sign, a form parseTypedAmount accepts.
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
    // Booleans are stored as the integers 0 and 1.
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
    // Returns -1 for a non-digit, which zero could not signal. It does not check bounds, so the
    // length test below must run before it is called.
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
    // Malformed text and impossible days such as month 13 both give an invalid date; nothing is
    // thrown.
    return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
}

// Zero padding gives the ten characters storedDate insists on, and makes text order the same as
// date order for years 0001 to 9999.
QString storedText(const QDate& date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

} // namespace dataset::value
