/*
 * Recognises table files by their first bytes and copies them with SQLite's online backup between
 * two connections. A DatabaseError from the copy is thrown again with the source path added.
 */
#include "FileCopy.h"

#include "Errors.h"
#include "Sqlite_p.h"

#include <QFile>

#include <sqlite3.h>

#include <memory>

namespace dataset {

bool isTableFile(const QString& path)
{
    QFile file(path);
    // The length of 16 takes in the literal's terminating zero byte, which belongs to the header.
    // A shorter file yields fewer bytes and compares unequal.
    static const QByteArray header("SQLite format 3", 16);
    return file.open(QIODevice::ReadOnly) && file.read(header.size()) == header;
}

namespace {

void copyThroughStorage(const QString& source, const QString& target)
{
    sqlite::Connection from(source, sqlite::Connection::Mode::Existing);
    sqlite::Connection to(target, sqlite::Connection::Mode::Create);
    struct Finish {
        void operator()(sqlite3_backup* backup) const noexcept { sqlite3_backup_finish(backup); }
    };
    // Declared after both connections so that it is destroyed first: a backup must be finished
    // before its connections close. SQLite records a failed start on the target connection.
    const std::unique_ptr<sqlite3_backup, Finish> backup(sqlite3_backup_init(to.handle(), "main", from.handle(), "main"));
    if (!backup)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(to.handle())));
    // Every page in one step: a single read transaction from the first page to the last.
    const int rc = sqlite3_backup_step(backup.get(), -1);
    // A busy or locked file also ends here as an error; the step is not retried.
    if (rc != SQLITE_DONE)
        throw DatabaseError(QString::fromUtf8(sqlite3_errstr(rc)));
}

} // namespace

void copyTableFile(const QString& source, const QString& target)
{
    try {
        copyThroughStorage(source, target);
    } catch (const DatabaseError& error) {
        throw DatabaseError(QStringLiteral("Unable to copy %1: %2").arg(source, error.message()));
    }
}

} // namespace dataset
