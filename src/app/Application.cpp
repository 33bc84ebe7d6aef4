/*
 * Turns exceptions that escape an event handler into a message box. Application::notify wraps Qt's
 * delivery of an event and hands what it catches to reportError, which gets the text from
 * messageOf; that rethrows the error to sort it by type. Where there is no text, no box opens.
 */
#include "Application.h"

#include <QMessageBox>

#include <optional>

namespace {

// The text of the error, or nothing for a deliberate abort.
std::optional<QString> messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const dataset::Abort&) {
        return std::nullopt;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

void Application::reportError(std::exception_ptr error) noexcept
{
    try {
        const std::optional<QString> message = messageOf(error);
        if (!message)
            return;
        QMessageBox box(QMessageBox::Critical, applicationName(), *message, QMessageBox::Ok, activeWindow());
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    } catch (...) {
        // Swallowed on purpose: reportError is noexcept, so an exception leaving it would end the
        // program.
        qWarning("An error could not be shown");
    }
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportError(std::current_exception());
        return false;
    }
}
