/*
 * Clears away folders left by earlier runs, then gives QTemporaryDir the template for a new one.
 */
#include "WorkFolder.h"

#include <QDir>

namespace {

QString removingLeftovers(const QString& dataDirectory, const QString& prefix)
{
    QDir folder(dataDirectory);
    // The six question marks match the characters QTemporaryDir puts for XXXXXX.
    const QStringList leftovers = folder.entryList({prefix + QStringLiteral("-??????")}, QDir::Dirs | QDir::Hidden);
    for (const QString& name : leftovers)
        QDir(folder.filePath(name)).removeRecursively();
    return folder.filePath(prefix + QStringLiteral("-XXXXXX"));
}

} // namespace

WorkFolder::WorkFolder(const QString& dataDirectory, const QString& prefix)
    : m_dir(removingLeftovers(dataDirectory, prefix))
{
}
