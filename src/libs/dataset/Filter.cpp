/*
 * Parses a one-field condition and switches it on and off on a data source's table. Filter keeps
 * the text and an active flag; the text is parsed on activation, so a malformed one is reported
 * then and not when it is set.
 */
#include "Filter.h"

#include "DataSource.h"
#include "Errors.h"
#include "Table.h"

#include <QRegularExpression>

namespace dataset {

FilterExpression FilterExpression::parse(const QString& text)
{
    // The two-character operators come before < and >. Otherwise "A<>5" would match as < with the
    // value ">5", which is then refused as a number. Unicode properties let bare names hold
    // accented letters; names with spaces need brackets.
    static const QRegularExpression condition(
        QStringLiteral(R"(^\s*(?:\[([^\]]+)\]|([\w\-]+))\s*(<>|<=|>=|=|<|>)\s*(?:'((?:[^']|'')*)'|(\S+))\s*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    const auto match = condition.match(text);
    if (!match.hasMatch())
        throw DatabaseError(QStringLiteral("Invalid filter expression: %1").arg(text));

    FilterExpression expression;
    expression.field = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    static const std::pair<const char*, Op> ops[] = {
        {"=", Op::Equal},       {"<>", Op::NotEqual},          {"<", Op::Less},
        {"<=", Op::LessOrEqual}, {">", Op::Greater}, {">=", Op::GreaterOrEqual},
    };
    for (const auto& [symbol, op] : ops)
        if (match.captured(3) == QLatin1String(symbol))
            expression.op = op;

    // Tests whether the group took part, not whether it is empty, so that Name='' compares with
    // empty text. Doubled quotes become one: 'D''Avila' gives D'Avila.
    if (match.hasCaptured(4)) {
        expression.value = match.captured(4).replace(QLatin1String("''"), QLatin1String("'"));
        return expression;
    }
    const QString word = match.captured(5);
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        expression.value = true;
    else if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        expression.value = false;
    else {
        bool ok = false;
        // Numbers are read with a decimal point whatever the system's locale, as in Price>=10.5.
        expression.value = word.toDouble(&ok);
        if (!ok)
            throw DatabaseError(QStringLiteral("Invalid filter expression: %1").arg(text));
    }
    return expression;
}

Filter::Filter(DataSource& source, QString text)
    : m_source(source)
    , m_text(std::move(text))
{
}

Filter::~Filter()
{
    // The source may have lost its table by now, in which case there is nothing to take off.
    if (m_active && m_source.table())
        m_source.table()->dropFilter();
}

void Filter::setText(const QString& text)
{
    if (m_active)
        throw DatabaseError(QStringLiteral("Cannot change an active filter"));
    m_text = text;
}

void Filter::setActive(bool active)
{
    if (active == m_active)
        return;
    Table* table = m_source.table();
    if (!table)
        throw DatabaseError(QStringLiteral("Filter has no table"));
    // Parsing comes before the table is touched, and the flag changes last, so an exception leaves
    // the filter marked as it was.
    if (active)
        table->setFilter(FilterExpression::parse(m_text));
    else
        table->setFilter(std::nullopt);
    m_active = active;
}

} // namespace dataset
