#pragma once

#include <QString>

#include <exception>
#include <stdexcept>
#include <utility>

namespace dataset {

// A failure of the table engine, carrying the message the user sees.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// A deliberate, silent refusal: an event handler throws it to cancel the
// operation under way; whoever reports errors stays quiet about it.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// The application object implements this to be the one place where an error
// that escapes a user action is shown.
class ErrorSink {
public:
    virtual void reportError(std::exception_ptr error) noexcept = 0;

protected:
    ~ErrorSink() = default;
};

// Hands an error to the application's sink (falls back to a warning on stderr
// when the application has none).
void reportError(std::exception_ptr error) noexcept;

// Runs a user action; an exception that escapes it goes to reportError.
// Every slot or event handler that can throw runs its body through this, so
// no exception ever unwinds through Qt.
template <typename Action>
void guarded(Action&& action) noexcept
{
    try {
        std::forward<Action>(action)();
    } catch (...) {
        reportError(std::current_exception());
    }
}

} // namespace dataset
