#pragma once

#include "DriveDialog.h"

#include <QString>

#include <vector>

namespace archive {
class ZipReader;
}
namespace dataset {
class Table;
}

// Brings the table files back from "BACKUP.ZIP" on the chosen drive into
// the data directory.
class TRestoreForm : public DriveDialog {
    Q_OBJECT

public:
    explicit TRestoreForm(QWidget* mainWindow = nullptr);

    void BitBtn1Click();

private:
    struct Outcome {
        QString notice;                       // the count, or why nothing was replaced
        std::vector<dataset::Table*> views;   // closed on the way, to be opened after the tables
    };
    Outcome restore(const archive::ZipReader& reader, const QString& archivePath);
};

extern TRestoreForm* RestoreForm;
