/*
 * Builds the ordered list of folders for a help file and searches such a list. The first folder
 * that holds the file wins, so the order sets the priority.
 */
#include "HelpFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace help {

QStringList searchDirectories(const QString& dataFolder)
{
    const QDir executableDir(QCoreApplication::applicationDirPath());
    QStringList directories{executableDir.absolutePath(),
                            QDir::cleanPath(executableDir.absoluteFilePath(QStringLiteral("../share/") + dataFolder))};
    for (const QString& dataDir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString candidate = QDir::cleanPath(QDir(dataDir).absoluteFilePath(dataFolder));
        // With the program in /usr/bin, ../share already gave /usr/share plus the data folder,
        // which the system locations may name again. Both paths are cleaned, so they compare equal
        // as strings.
        if (!directories.contains(candidate))
            directories << candidate;
    }
    return directories;
}

QString locate(const QString& fileName, const QStringList& directories)
{
    for (const QString& directory : directories) {
        const QFileInfo candidate(QDir(directory), fileName);
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return {};
}

} // namespace help
