/*
 * Reported exceptions become a list of messages, which takeErrors hands over and empties.
 */
#include "TestApplication.h"

#include <QLocale>

namespace testsupport {

TestApplication::TestApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

TestApplication& TestApplication::instance()
{
    // The cast relies on the running application being a TestApplication, as TOMARIL_TEST_MAIN
    // makes it.
    return *static_cast<TestApplication*>(QCoreApplication::instance());
}

void TestApplication::reportError(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const dataset::Abort&) {
    } catch (const std::exception& e) {
        m_errors << QString::fromUtf8(e.what());
    } catch (...) {
        m_errors << QStringLiteral("unknown error");
    }
}

QStringList TestApplication::takeErrors()
{
    // Emptied in the same step, so no message is returned twice.
    return std::exchange(m_errors, {});
}

} // namespace testsupport
