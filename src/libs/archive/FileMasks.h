#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace archive {

// File-name masks in the style of a command shell ("*.db", "*.xg*"): `*`
// stands for any run of characters, `?` for one; matched against a bare file
// name without regard to letter case.
class FileMasks {
public:
    explicit FileMasks(const QStringList& masks);

    bool matches(const QString& fileName) const;
    // The plain files directly in `directory` (not in its sub-folders) whose
    // names match, sorted by name.
    QStringList filesIn(const QString& directory) const;

private:
    std::vector<QRegularExpression> m_patterns;
};

// The bare file name of an archive member stored as `storedName`: what
// follows the last "/" or "\". Empty when nothing usable is left (an empty
// name, "." or "..", or a name holding a NUL), so the member is skipped.
QString bareMemberName(const QString& storedName);

} // namespace archive
