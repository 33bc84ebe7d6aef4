/*
 * Carries error messages as UTF-8 and routes escaped exceptions to the application object, or to
 * the log when it is no ErrorSink.
 */
#include "Errors.h"

#include <QCoreApplication>
#include <QDebug>

namespace dataset {

DatabaseError::DatabaseError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

void reportError(std::exception_ptr error) noexcept
{
    // With no application object yet, the cast of null gives null and the error is logged.
    if (auto* sink = dynamic_cast<ErrorSink*>(QCoreApplication::instance())) {
        sink->reportError(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        qWarning().noquote() << "Unhandled error:" << QString::fromUtf8(e.what());
    } catch (...) {
        qWarning() << "Unhandled error of unknown kind";
    }
}

} // namespace dataset
