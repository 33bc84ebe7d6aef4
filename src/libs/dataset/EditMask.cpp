/*
 * Turns a mask text into a list of positions, each either a literal or a slot for input, and lays
 * stored values onto that list. The constructor does the parsing once; format() and isBlank() then
 * walk the positions in step with a text.
 */
#include "EditMask.h"

#include <QStringList>

namespace dataset {

EditMask::EditMask(const QString& text)
    : m_text(text)
{
    // A missing save part keeps literals in the stored value, and so does anything in it other
    // than 0. A backslash at the very end of the mask has nothing to escape and becomes a literal
    // itself.
    const QStringList parts = text.split(QLatin1Char(';'));
    const QString& mask = parts.value(0);
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('\\') && i + 1 < mask.size())
            m_positions.append({mask[++i], true});
        else if (c == QLatin1Char('9') || c == QLatin1Char('0'))
            m_positions.append({c, false});
        else
            m_positions.append({c, true});
    }
    if (parts.size() > 1)
        m_saveLiterals = parts[1].trimmed() != QLatin1String("0");
    if (parts.size() > 2 && !parts[2].isEmpty())
        m_blank = parts[2][0];
}

QString EditMask::format(const QString& stored) const
{
    QString shown;
    shown.reserve(m_positions.size());
    qsizetype next = 0;
    for (const Position& position : m_positions) {
        if (position.literal) {
            shown += position.character;
            // Without saved literals, a stored literal is skipped only where it matches, so for
            // "00000\-999;0" both "12345678" and "12345-678" show as "12345-678".
            if (m_saveLiterals || (next < stored.size() && stored[next] == position.character))
                ++next;
        } else {
            shown += next < stored.size() ? stored[next] : QLatin1Char(' ');
            ++next;
        }
    }
    return shown;
}

bool EditMask::isBlank(const QString& edited) const
{
    // Positions and text are compared index by index, so the text must already be laid onto the
    // mask. An empty text counts as blank.
    for (qsizetype i = 0; i < m_positions.size() && i < edited.size(); ++i)
        if (!m_positions[i].literal && edited[i] != QLatin1Char(' ') && edited[i] != m_blank)
            return false;
    return true;
}

} // namespace dataset
