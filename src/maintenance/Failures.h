#pragma once

#include <QString>

namespace archive {
class ArchiveError;
}

// What a librarian reads when a backup or a restore could not be done: the
// `lead` with the archive in place of its %1 ("O backup em %1 não foi
// feito"), then the file that failed and why, in Portuguese.
QString failureNotice(const QString& lead, const QString& archivePath, const archive::ArchiveError& error);
QString failureNotice(const QString& lead, const QString& archivePath, const QString& cause);
