/*
 * Packs the files of the data directory into an archive on the chosen drive, with the main tables
 * closed for as long as it runs. The click handler asks first, closes the tables, lets backUp do
 * the work and opens the tables again on success and on failure. The work runs in the window's own
 * thread, so labels are repainted at once instead of waiting for the event loop. Archive and
 * database errors become the text of the closing message; other exceptions pass through the
 * handler after the tables are reopened.
 */
#include "Backup.h"

#include "Drives.h"
#include "Failures.h"
#include "TableFileMasks.h"
#include "WorkFolder.h"

#include <archive/ArchiveError.h>
#include <data/DataModuloForm.h>
#include <data/Rotinas.h>
#include <dataset/Errors.h>
#include <dataset/FileCopy.h>
#include <forms/Bind.h>
#include <forms/FormLayout.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>

// Null at first; the constructor does not set it.
TBackupForm* BackupForm = nullptr;

TBackupForm::TBackupForm(QWidget* mainWindow)
    : DriveDialog({"BackupForm", QStringLiteral("Backup"), {162, 106}, QStringLiteral("Drive Destino"), {3, 80, 75, 26},
                   {83, 80, 75, 26}},
                  mainWindow)
{
    Label1 = forms::addLabel(this, "Label1", {}, {14, 63});
    Label1->setFixedHeight(13);
    // The two labels share one strip of the window. Label3 is raised and both fill their
    // background, so a file name is drawn over the waiting text without mixing with it.
    Label1->setAutoFillBackground(true);
    Label3 = forms::place(new QLabel(this), "Label3", {9, 61, 117, 14});
    Label3->setFont(forms::arial(11));
    Label3->setAutoFillBackground(true);
    Label3->raise();

    forms::bind(BitBtn1, &QPushButton::clicked, this, &TBackupForm::BitBtn1Click);
}

void TBackupForm::BitBtn1Click()
{
    if (!Confirma(QStringLiteral("Insira o Disquete no Drive e Clique OK.")))
        return;
    DataModulo->closeMainTables();
    setButtonsEnabled(false);
    Label1->setText(QStringLiteral("Aguarde"));
    // The height is fixed in the constructor, so only the width follows the text.
    Label1->adjustSize();
    Label1->repaint();
    // Whatever happens from here, the tables are opened again and the window is usable.
    const auto ready = qScopeGuard([this] {
        setButtonsEnabled(true);
        Label1->clear();
    });
    QString notice;
    try {
        // Expected failures come back as a notice; the catch is for the rest, which must not leave
        // the tables closed.
        notice = backUp(backupArchivePath(drive()));
    } catch (...) {
        DataModulo->openMainTables();
        throw;
    }
    Mensagem(notice);
    DataModulo->openMainTables();
}

void TBackupForm::ZIPProgress(archive::Progress kind, const QString& fileName, qint64)
{
    // A blank replaces the name for every kind of progress other than the start of a file.
    Label3->setText(kind == archive::Progress::FileStarted ? fileName : QStringLiteral(" "));
    Label3->repaint();
}

QString TBackupForm::backUp(const QString& archivePath)
{
    const QString lead = QStringLiteral("O backup em %1 não foi feito");
    const QString dataDirectory = DataModulo->dataDirectory();
    try {
        // The table files are copied through the storage first, so that
        // another copy of the program writing meanwhile can't tear them.
        const WorkFolder copies(dataDirectory, QStringLiteral(".tomaril-backup"));
        if (!copies.isValid())
            return failureNotice(lead, archivePath, QStringLiteral("não foi possível copiar as tabelas em \"%1\"").arg(dataDirectory));
        // Pairs the name inside the archive with the file to read. Some paths lead into the work
        // folder, so `copies` has to stay in scope until writeArchive returns.
        std::vector<archive::Member> members;
        for (const QString& name : tableFileMasks().filesIn(dataDirectory)) {
            const QString source = QDir(dataDirectory).filePath(name);
            // Only table files go through the copy; other files matched by the masks are read in
            // place.
            if (dataset::isTableFile(source)) {
                dataset::copyTableFile(source, copies.filePath(name));
                members.push_back({name, copies.filePath(name)});
            } else {
                members.push_back({name, source});
            }
        }
        const int added = archive::writeArchive(archivePath, members,
                                                [this](archive::Progress kind, const QString& name, qint64 size) {
                                                    ZIPProgress(kind, name, size);
                                                });
        return QStringLiteral("Adicionados %1 arquivos").arg(added);
    } catch (const archive::ArchiveError& error) {
        // This overload can replace the cause by one chosen from the system's error number; a
        // database error brings its own message.
        return failureNotice(lead, archivePath, error);
    } catch (const dataset::DatabaseError& error) {
        return failureNotice(lead, archivePath, error.message());
    }
}
