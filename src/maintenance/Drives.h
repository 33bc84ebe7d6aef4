#pragma once

#include <QChar>
#include <QString>

// The folder that stands for a floppy drive ('A' or 'B'): the value of that
// letter in the section [Drives] of "tomaril.INI", else /media/floppy0 for A:
// and /media/floppy1 for B:.
QString driveFolder(QChar letter);

// "BACKUP.ZIP" in the folder of that drive.
QString backupArchivePath(QChar letter);
