/*
 * Replaces the table files in the data directory with those of a backup archive while the tables
 * are closed. The click handler asks twice, opens the archive, closes the main tables and hands
 * over to restore(), which extracts into a staging folder, has the files checked there, closes the
 * open views and renames the files into place. Archive and database errors come back as the notice
 * of the Outcome, so the handler can show them and then reopen the main tables and, after those,
 * the views.
 */
#include "Restore.h"

#include "Drives.h"
#include "Failures.h"
#include "TableFileMasks.h"
#include "WorkFolder.h"

#include <archive/ArchiveError.h>
#include <archive/FileMasks.h>
#include <archive/ZipArchive.h>
#include <data/DataModuloForm.h>
#include <data/Rotinas.h>
#include <dataset/Errors.h>
#include <forms/Bind.h>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

TRestoreForm* RestoreForm = nullptr;

namespace {

// Makes the renames into the data directory last.
void syncFolder(const QString& folder)
{
    // A rename changes the directory's entries, so the directory itself is synced, not the files
    // in it.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Saved before close() can overwrite it. If open() failed, fsync() was not tried and this is
    // still the error of open().
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw archive::ArchiveError(folder, QString::fromLocal8Bit(std::strerror(error)), error);
}

// The staging folder lies inside the data directory, so rename() stays on one file system and puts
// the new file in the old one's place in a single step.
void moveInto(const QString& staged, const QString& target)
{
    // A journal left beside the old file would be played back onto the new one.
    QFile::remove(target + QStringLiteral("-journal"));
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0)
        throw archive::ArchiveError(target, QString::fromLocal8Bit(std::strerror(errno)), errno);
}

} // namespace

TRestoreForm::TRestoreForm(QWidget* mainWindow)
    : DriveDialog({"RestoreForm", QStringLiteral("Restore"), {165, 104}, QStringLiteral("Drive Origem"), {8, 80, 75, 25},
                   {88, 80, 75, 25}},
                  mainWindow)
{
    forms::bind(BitBtn1, &QPushButton::clicked, this, &TRestoreForm::BitBtn1Click);
}

void TRestoreForm::BitBtn1Click()
{
    if (!Confirma(QStringLiteral("Insira o Disquete no Drive e Clique OK.")))
        return;
    if (!Confirma(QStringLiteral("Esta opção APAGA os arquivos atuais, recuperando os que estão no Disquete. Continua?")))
        return;
    const QString archivePath = backupArchivePath(drive());
    // A damaged archive fails here, before anything is closed.
    std::optional<archive::ZipReader> reader;
    // The reader stays empty when there is no such file, so a missing archive and one without
    // entries end in the same message.
    if (QFileInfo(archivePath).isFile())
        reader.emplace(archivePath);
    if (!reader || reader->entryCount() == 0) {
        Mensagem(QStringLiteral("Não existem arquivos para descompactar"));
        return;
    }

    DataModulo->closeMainTables();
    setButtonsEnabled(false);
    const auto ready = qScopeGuard([this] { setButtonsEnabled(true); });
    Outcome outcome;
    // Errors that restore() does not turn into a notice still pass through here: the main tables
    // are reopened before the exception travels on.
    try {
        outcome = restore(*reader, archivePath);
    } catch (...) {
        DataModulo->openMainTables();
        throw;
    }
    Mensagem(outcome.notice);
    DataModulo->openMainTables();
    for (dataset::Table* view : outcome.views)
        view->open();
}

TRestoreForm::Outcome TRestoreForm::restore(const archive::ZipReader& reader, const QString& archivePath)
{
    const QString lead = QStringLiteral("A restauração de %1 não foi feita");
    const QDir dataDirectory(DataModulo->dataDirectory());
    QStringList names;
    Outcome outcome;
    try {
        // Everything is unpacked and checked beside the tables before any of
        // them is replaced.
        const WorkFolder staging(dataDirectory.path(), QStringLiteral(".tomaril-restore"));
        if (!staging.isValid()) {
            outcome.notice = failureNotice(lead, archivePath,
                                           QStringLiteral("não foi possível gravar em \"%1\"").arg(dataDirectory.path()));
            return outcome;
        }
        for (int i = 0; i < reader.entryCount(); ++i) {
            const QString name = archive::bareMemberName(reader.storedName(i));
            if (name.isEmpty() || !tableFileMasks().matches(name))
                continue;
            reader.extract(i, staging.filePath(name)); // of two members with one name, the last wins
            // A name stored twice is listed once: a second rename would find its staged file gone,
            // and the count would be 2 for one file.
            if (!names.contains(name))
                names.append(name);
        }
        DataModulo->checkTableFiles(staging.path(), names);

        // Closed only after unpacking and checking, so a failure up to here leaves the views open.
        // The list is in outcome, outside the try block, and so survives a failing rename.
        outcome.views = DataModulo->closeOpenViews();
        for (const QString& name : names)
            moveInto(staging.filePath(name), dataDirectory.filePath(name));
        syncFolder(dataDirectory.path());
        outcome.notice = QStringLiteral("Extraídos %1 arquivos").arg(names.size());
    } catch (const archive::ArchiveError& error) {
        outcome.notice = failureNotice(lead, archivePath, error);
    } catch (const dataset::DatabaseError& error) {
        outcome.notice = failureNotice(lead, archivePath, error.message());
    }
    return outcome;
}
