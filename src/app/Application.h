#pragma once

#include <dataset/Errors.h>
#include <forms/ModalWindowGuard.h>

#include <QApplication>

// The program's application object and the one place that shows an error
// which escapes a user action: a box with the application's title and an
// error icon, after which the program carries on. An Abort stays silent.
// No modal window of the program stays minimised while it runs.
class Application : public QApplication, public dataset::ErrorSink {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    void reportError(std::exception_ptr error) noexcept override;

    // Catches what escapes an event handler, so no exception leaves the event loop.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    ModalWindowGuard m_modalWindowGuard;
};
