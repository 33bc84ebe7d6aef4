#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace dbwidgets {

// An INI file edited in place: sections and keys are found without regard to
// letter case, values are read trimmed, and writing a value changes that one
// line (or adds one) while every other byte of the file stays as it was.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    // Reads the file; a file that does not exist reads as empty. Throws
    // DatabaseError when it cannot be read.
    void load();
    // The value of `key` in `section`; a null text when there is none.
    QString value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // Writes the file whole through a temporary file, making its folder when
    // needed. Throws DatabaseError "Unable to write to <path>" on failure.
    void save() const;

private:
    struct Line {
        QByteArray text;
        QByteArray end; // "\n", "\r\n", or nothing on a last line without one
    };

    std::optional<size_t> findSection(const QString& section) const;
    size_t sectionEnd(size_t header) const;
    std::optional<size_t> findKey(size_t header, const QString& key) const;

    QString m_path;
    QByteArray m_bom;
    std::vector<Line> m_lines;
    QByteArray m_newline = "\n";
};

// The path of `fileName` in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config).
QString userIniFilePath(const QString& fileName);

} // namespace dbwidgets
