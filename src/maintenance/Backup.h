#pragma once

#include "DriveDialog.h"

#include <archive/ZipArchive.h>

class QLabel;

// Copies the table files of the data directory into "BACKUP.ZIP" on the
// chosen drive.
class TBackupForm : public DriveDialog {
    Q_OBJECT

public:
    explicit TBackupForm(QWidget* mainWindow = nullptr);

    QLabel* Label1;
    QLabel* Label3;

    void BitBtn1Click();
    void ZIPProgress(archive::Progress kind, const QString& fileName, qint64 fileSize);

private:
    // Writes the archive and says how it went: the count, or why it failed.
    QString backUp(const QString& archivePath);
};

extern TBackupForm* BackupForm;
