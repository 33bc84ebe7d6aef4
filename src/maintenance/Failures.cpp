/*
 * Builds the one-sentence notice for a failed backup or restore, preferring a plain cause chosen
 * from the system's error number.
 */
#include "Failures.h"

#include <archive/ArchiveError.h>

#include <cerrno>

namespace {

QString systemCause(int error, const QString& fallback)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("pasta ou arquivo não encontrado (o disco está no drive?)");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("não há espaço no disco");
    case EFBIG:
        return QStringLiteral("o arquivo é grande demais para este disco");
    case EROFS:
        return QStringLiteral("o disco está protegido contra gravação");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de acesso");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    default:
        // Any other number keeps the archive error's own cause.
        return fallback;
    }
}

} // namespace

QString failureNotice(const QString& lead, const QString& archivePath, const QString& cause)
{
    // The lead is filled in before the cause is appended, so a "%1" in the cause stays as it is.
    return lead.arg(QLatin1Char('"') + archivePath + QLatin1Char('"')) + QStringLiteral(": ") + cause + u'.';
}

QString failureNotice(const QString& lead, const QString& archivePath, const archive::ArchiveError& error)
{
    QString cause = systemCause(error.systemError(), error.cause());
    // Another file than the archive is named before its cause, as in "CLIENTES": erro de leitura
    // ou gravação no disco.
    if (error.path() != archivePath)
        cause = QStringLiteral("\"%1\": %2").arg(error.path(), cause);
    return failureNotice(lead, archivePath, cause);
}
