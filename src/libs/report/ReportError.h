#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// A failure of the report machinery (a file that cannot be written or read,
// a printer that refuses the job), with the message the user sees.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

} // namespace report
