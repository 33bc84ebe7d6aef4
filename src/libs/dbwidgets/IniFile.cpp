/*
 * Keeps an INI file as a list of raw lines, each with its own line ending, and parses a line only
 * when a look-up passes over it. Reading and writing share the same search, so both settle on the
 * first matching section and the first matching key in it. Changes stay in memory until save()
 * joins the lines again; load() comes first, or the file is replaced by the new entries alone.
 */
#include "IniFile.h"

#include <dataset/Errors.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace dbwidgets {

namespace {

const QByteArray byteOrderMark = "\xEF\xBB\xBF";

// Text after the closing bracket is ignored: "[Main] x" gives "Main". A line without the bracket
// is no header and ends no section.
std::optional<QString> sectionName(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    const qsizetype close = trimmed.indexOf(']');
    if (!trimmed.startsWith('[') || close < 0)
        return std::nullopt;
    return QString::fromUtf8(trimmed.mid(1, close - 1)).trimmed();
}

struct Entry {
    QString key;
    QByteArray value;
};

// Splits at the first equals sign, so "a=b=c" has the key "a" and the value "b=c".
std::optional<Entry> entry(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf('=');
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#') || trimmed.startsWith('[')
        || equals < 0)
        return std::nullopt;
    return Entry{QString::fromUtf8(trimmed.left(equals)).trimmed(), trimmed.mid(equals + 1).trimmed()};
}

// A value in a matching pair of quotes reads without them.
QByteArray unquoted(const QByteArray& value)
{
    // The size test keeps a lone quote from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

void IniFile::load()
{
    m_bom.clear();
    m_lines.clear();
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw dataset::DatabaseError(QStringLiteral("Unable to read %1").arg(m_path));
    QByteArray content = file.readAll();
    // The mark is set aside because a first line starting with it would not be recognised as a
    // header; save() puts it back.
    if (content.startsWith(byteOrderMark)) {
        m_bom = byteOrderMark;
        content.remove(0, byteOrderMark.size());
    }
    qsizetype from = 0;
    while (from < content.size()) {
        const qsizetype newline = content.indexOf('\n', from);
        if (newline < 0) {
            m_lines.push_back({content.mid(from), {}});
            break;
        }
        // Endings are told apart line by line, so a file that mixes them is written back as mixed.
        // "a\r\nb" becomes "a" with "\r\n" and "b" with no ending.
        const bool crlf = newline > from && content[newline - 1] == '\r';
        const qsizetype textEnd = crlf ? newline - 1 : newline;
        m_lines.push_back({content.mid(from, textEnd - from), crlf ? QByteArray("\r\n") : QByteArray("\n")});
        from = newline + 1;
    }
    // Added lines follow the ending of the first line.
    if (!m_lines.empty() && !m_lines.front().end.isEmpty())
        m_newline = m_lines.front().end;
}

std::optional<size_t> IniFile::findSection(const QString& section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (const std::optional<QString> name = sectionName(m_lines[i].text); name && sameName(*name, section))
            return i;
    return std::nullopt;
}

// Returns the index of the next header, or the number of lines for the last section.
size_t IniFile::sectionEnd(size_t header) const
{
    size_t end = header + 1;
    while (end < m_lines.size() && !sectionName(m_lines[end].text))
        ++end;
    return end;
}

std::optional<size_t> IniFile::findKey(size_t header, const QString& key) const
{
    const size_t end = sectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (const std::optional<Entry> found = entry(m_lines[i].text); found && sameName(found->key, key))
            return i;
    return std::nullopt;
}

QString IniFile::value(const QString& section, const QString& key) const
{
    const std::optional<size_t> header = findSection(section);
    const std::optional<size_t> line = header ? findKey(*header, key) : std::nullopt;
    if (!line)
        return {};
    return QString::fromUtf8(unquoted(entry(m_lines[*line].text)->value));
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QByteArray text = key.toUtf8() + '=' + value.toUtf8();
    const std::optional<size_t> header = findSection(section);
    if (!header) {
        // A last line without an ending needs one first, or the new header would run on in the
        // same line.
        if (!m_lines.empty() && m_lines.back().end.isEmpty())
            m_lines.back().end = m_newline;
        m_lines.push_back({'[' + section.toUtf8() + ']', m_newline});
        m_lines.push_back({text, m_newline});
        return;
    }
    if (const std::optional<size_t> line = findKey(*header, key)) {
        // Spacing and quotes of the old line go; its ending stays.
        m_lines[*line].text = text;
        return;
    }
    // After the section's last entry, before the blank lines that part it from the next.
    size_t at = sectionEnd(*header);
    // With the header at 0, an entry at 1, a blank at 2 and the next header at 3, this goes from 3
    // to 2 and the new line lands right after the entry. The bound keeps it below the header.
    while (at > *header + 1 && m_lines[at - 1].text.trimmed().isEmpty())
        --at;
    if (m_lines[at - 1].end.isEmpty())
        m_lines[at - 1].end = m_newline;
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(at), Line{text, m_newline});
}

void IniFile::save() const
{
    const dataset::DatabaseError failure(QStringLiteral("Unable to write to %1").arg(m_path));
    if (!QFileInfo(m_path).dir().mkpath(QStringLiteral(".")))
        throw failure;
    // QSaveFile replaces the target only in commit(), so a failed write leaves the old file as it
    // was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure;
    QByteArray content = m_bom;
    for (const Line& line : m_lines)
        content += line.text + line.end;
    if (file.write(content) != content.size() || !file.commit())
        throw failure;
}

QString userIniFilePath(const QString& fileName)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(fileName);
}

} // namespace dbwidgets
