#include <TestApplication.h>

#include <forms/ModalDialog.h>

#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Remembers each window state that a widget goes through.
class StateLog : public QObject {
public:
    explicit StateLog(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    QList<bool> minimised;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::WindowStateChange)
            minimised << m_widget->isMinimized();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_widget;
};

} // namespace

class ModalDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void belongsToTheMainWindow();
    void comesBackWhenMinimised_data();
    void comesBackWhenMinimised();
    void hiddenDialogStaysHidden();
};

void ModalDialogTest::belongsToTheMainWindow()
{
    auto main = std::make_unique<QMainWindow>();
    QPointer<ModalDialog> dialog = new ModalDialog(main.get(), Qt::Dialog);
    QCOMPARE(dialog->parentWidget(), main.get());
    QVERIFY(dialog->isWindow());
    main.reset();
    QVERIFY(dialog.isNull());
}

void ModalDialogTest::comesBackWhenMinimised_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("minimised") << int(Qt::WindowMinimized);
    QTest::newRow("minimised from maximised") << int(Qt::WindowMinimized | Qt::WindowMaximized);
}

// The window system minimises the dialog while it is shown modally: it is
// at once shown again, in front and active, and still modal.
void ModalDialogTest::comesBackWhenMinimised()
{
    QFETCH(int, state);
    QMainWindow main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    ModalDialog dialog(&main, Qt::Dialog);
    dialog.resize(200, 80);
    QString seen;
    StateLog log(&dialog);
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.windowHandle()->setWindowStates(Qt::WindowStates(state));
        QTRY_COMPARE(log.minimised, (QList<bool>{true, false}));
        QVERIFY(!dialog.windowHandle()->windowStates().testFlag(Qt::WindowMinimized));
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
        seen = QStringLiteral("visible %1, modal %2").arg(dialog.isVisible()).arg(QApplication::activeModalWidget() == &dialog);
        dialog.accept();
    });
    QTimer::singleShot(5000, &dialog, &QDialog::reject);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(seen, QStringLiteral("visible 1, modal 1"));
}

void ModalDialogTest::hiddenDialogStaysHidden()
{
    QMainWindow main;
    ModalDialog dialog(&main, Qt::Dialog);
    dialog.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    QVERIFY(!dialog.isVisible());
}

TOMARIL_TEST_MAIN(ModalDialogTest)
#include "tst_modaldialog.moc"
