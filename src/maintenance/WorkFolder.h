#pragma once

#include <QString>
#include <QTemporaryDir>

// A hidden folder of the data directory in which a backup or a restore
// prepares its files, removed when it ends. Folders that an earlier run left
// behind (the program was killed) are removed first.
class WorkFolder {
public:
    WorkFolder(const QString& dataDirectory, const QString& prefix);

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
