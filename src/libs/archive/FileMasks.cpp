/*
 * Turns each mask into one anchored regular expression at construction, then tests names against
 * them until one matches; a folder listing is filtered by the same test. With no masks, nothing
 * matches. The member-name helper stands apart and cuts a stored path down to its last part.
 */
#include "FileMasks.h"

#include <QDir>

namespace archive {

namespace {

// Other characters are escaped, so "*.db" becomes ".*\.db", whose last dot matches just a dot.
QRegularExpression patternFor(const QString& mask)
{
    QString pattern;
    for (const QChar c : mask) {
        if (c == u'*')
            pattern += QStringLiteral(".*");
        else if (c == u'?')
            pattern += u'.';
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

FileMasks::FileMasks(const QStringList& masks)
{
    m_patterns.reserve(masks.size());
    for (const QString& mask : masks)
        m_patterns.push_back(patternFor(mask));
}

bool FileMasks::matches(const QString& fileName) const
{
    for (const QRegularExpression& pattern : m_patterns) {
        if (pattern.match(fileName).hasMatch())
            return true;
    }
    return false;
}

QStringList FileMasks::filesIn(const QString& directory) const
{
    QStringList taken;
    const QStringList names = QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (matches(name))
            taken.append(name);
    }
    return taken;
}

QString bareMemberName(const QString& storedName)
{
    // A search that finds nothing gives -1, so a name with no separator is kept whole from 0;
    // "a/b\c.db" gives "c.db".
    const qsizetype slash = std::max(storedName.lastIndexOf(u'/'), storedName.lastIndexOf(u'\\'));
    const QString bare = storedName.mid(slash + 1);
    if (bare.isEmpty() || bare == u"." || bare == u".." || bare.contains(QChar(0)))
        return {};
    return bare;
}

} // namespace archive
