// Modal windows that the window system minimises come back at once; other
// windows are left as the user put them.
#include <ModalMinimiser.h>
#include <TestApplication.h>

#include <forms/ModalDialog.h>
#include <forms/ModalWindowGuard.h>

#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using testsupport::ModalMinimiser;

namespace {

enum class Kind { ModalDialog, PlainDialog, MessageBox };

// The window has two owners, the returned pointer and the Qt parent. The pointer must go first, as
// it then leaves the parent's list of children; the other order would delete the window twice.
std::unique_ptr<QDialog> makeWindow(Kind kind, QWidget* mainWindow)
{
    switch (kind) {
    case Kind::ModalDialog:
        return std::make_unique<ModalDialog>(mainWindow, Qt::Dialog);
    case Kind::PlainDialog:
        return std::make_unique<QDialog>(mainWindow);
    case Kind::MessageBox:
        return std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("ATENÇÃO"),
                                             QStringLiteral("Deseja sair do TOMARIL?"),
                                             QMessageBox::Ok | QMessageBox::Cancel, mainWindow);
    }
    return nullptr;
}

} // namespace

// Lets Kind travel in a test data column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class ModalWindowGuardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void comesBackWhenMinimised_data();
    void comesBackWhenMinimised();
    void windowNotModalStaysMinimised();
    void hiddenDialogStaysHidden();

private:
    // No test calls it: it acts merely by existing, and so is also present where windows must be
    // left alone.
    ModalWindowGuard m_guard;
};

void ModalWindowGuardTest::comesBackWhenMinimised_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("result");

    const int minimised = Qt::WindowMinimized;
    // Qt keeps the maximised flag beside the minimised one, so both bits are set for this case.
    const int fromMaximised = Qt::WindowMinimized | Qt::WindowMaximized;
    QTest::newRow("the program's dialog") << Kind::ModalDialog << minimised << int(QDialog::Accepted);
    QTest::newRow("the program's dialog, minimised from maximised") << Kind::ModalDialog << fromMaximised
                                                                    << int(QDialog::Accepted);
    QTest::newRow("a plain dialog") << Kind::PlainDialog << minimised << int(QDialog::Rejected);
    QTest::newRow("a message box, OK") << Kind::MessageBox << minimised << int(QMessageBox::Ok);
    QTest::newRow("a message box, Cancel") << Kind::MessageBox << minimised << int(QMessageBox::Cancel);
}

// The window system minimises the window while it is shown modally: it is
// at once shown again, in front and active, still modal, and the answer
// given afterwards ends it.
void ModalWindowGuardTest::comesBackWhenMinimised()
{
    QFETCH(Kind, kind);
    QFETCH(int, state);
    QFETCH(int, result);
    QMainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    const std::unique_ptr<QDialog> window = makeWindow(kind, &main);
    window->resize(200, 80);
    // The answer is given the way each window reports it: a message box returns the clicked
    // button, the others the number passed to done().
    ModalMinimiser minimiser(Qt::WindowStates(state), [result](QWidget* shown) {
        if (auto* box = qobject_cast<QMessageBox*>(shown))
            box->button(QMessageBox::StandardButton(result))->click();
        else
            static_cast<QDialog*>(shown)->done(result);
    });
    // Ends exec() after five seconds if no answer comes, so the test can't hang. Closing can
    // itself give Rejected or Cancel, which is why the record below is compared as well.
    QTimer::singleShot(5000, window.get(), &QDialog::close);
    QCOMPARE(window->exec(), result);
    // The leading "went minimised 1" proves that the window was really minimised, so the later 0
    // means it was restored.
    QCOMPARE(minimiser.seen(), QStringLiteral("went minimised 1, visible 1, minimised 0, active 1, modal 1"));
}

// A window that is not modal may stay minimised: the user asked for it.
void ModalWindowGuardTest::windowNotModalStaysMinimised()
{
    QMainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    ModalDialog dialog(&main, Qt::Dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Set on the native window, which exists only once the dialog has been shown.
    dialog.windowHandle()->setWindowStates(Qt::WindowMinimized);
    QTRY_VERIFY(dialog.isMinimized());
    // Leaves time for an unwanted restore; a single check could pass just before it.
    QTest::qWait(50);
    QVERIFY(dialog.isMinimized());
}

void ModalWindowGuardTest::hiddenDialogStaysHidden()
{
    QMainWindow main;
    ModalDialog dialog(&main, Qt::Dialog);
    // Modal and minimised but never shown: these two states alone must not make the guard show it.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    QVERIFY(!dialog.isVisible());
}

TOMARIL_TEST_MAIN(ModalWindowGuardTest)
#include "tst_modalwindowguard.moc"
