/*
 * Maps a drive letter to a folder and to the archive in it, reading the INI file anew on every
 * call.
 */
#include "Drives.h"

#include <dbwidgets/IniFile.h>

#include <QDir>

QString driveFolder(QChar letter)
{
    dbwidgets::IniFile ini(dbwidgets::userIniFilePath(QStringLiteral("tomaril.INI")));
    ini.load();
    const QString folder = ini.value(QStringLiteral("Drives"), QString(letter));
    // An empty value counts as no entry, so the default folder applies.
    if (!folder.isEmpty())
        return folder;
    return letter == u'A' ? QStringLiteral("/media/floppy0") : QStringLiteral("/media/floppy1");
}

QString backupArchivePath(QChar letter)
{
    return QDir(driveFolder(letter)).filePath(QStringLiteral("BACKUP.ZIP"));
}
