#pragma once

#include <dataset/Errors.h>

#include <QApplication>
#include <QStringList>
#include <QTest>

namespace testsupport {

// The application object of every test binary: the locale pinned to pt_BR,
// and errors that escape a user action collected instead of shown.
class TestApplication : public QApplication, public dataset::ErrorSink {
public:
    TestApplication(int& argc, char** argv);
    static TestApplication& instance();

    void reportError(std::exception_ptr error) noexcept override;
    // The messages reported since the last call; aborts are not reported.
    QStringList takeErrors();

private:
    QStringList m_errors;
};

} // namespace testsupport

#define TOMARIL_TEST_MAIN(TestObject)                                                                                  \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        testsupport::TestApplication app(argc, argv);                                                                  \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
