#pragma once

#include <QObject>

class QWidget;

// Brings back at once, raised and active, any modal window of the program
// that the window system minimises. Some window managers offer to minimise
// any dialog or message box whatever its hints; a minimised modal window
// would leave the program taking no input.
class ModalWindowGuard : public QObject {
    Q_OBJECT

public:
    // Watches every window of the application while it lives.
    ModalWindowGuard();
    ~ModalWindowGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void comeBack(QWidget* window);
};
