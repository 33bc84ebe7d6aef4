/*
 * Joins path and cause into the exception text before the members take both strings over by move.
 */
#include "ArchiveError.h"

#include <utility>

namespace archive {

ArchiveError::ArchiveError(QString path, QString cause, int systemError)
    : std::runtime_error((path + QStringLiteral(": ") + cause).toStdString()),
      m_path(std::move(path)),
      m_cause(std::move(cause)),
      m_systemError(systemError)
{
}

} // namespace archive
