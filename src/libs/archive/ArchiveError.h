#pragma once

#include <QString>

#include <stdexcept>

namespace archive {

// A failure to read or write an archive: which file, and why. `systemError`
// is the errno behind it, 0 when the cause is not the system's (a damaged
// archive, a bad checksum).
class ArchiveError : public std::runtime_error {
public:
    ArchiveError(QString path, QString cause, int systemError = 0);

    const QString& path() const { return m_path; }
    const QString& cause() const { return m_cause; }
    int systemError() const { return m_systemError; }

private:
    QString m_path;
    QString m_cause;
    int m_systemError;
};

} // namespace archive
