/*
 * Checks that a ModalDialog is a window of its own yet dies with its parent, and that Escape
 * leaves it running until it is accepted.
 */
#include <TestApplication.h>

#include <forms/ModalDialog.h>

#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

class ModalDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void belongsToTheMainWindow();
    void escapeDoesNothing();
};

void ModalDialogTest::belongsToTheMainWindow()
{
    auto main = std::make_unique<QMainWindow>();
    QPointer<ModalDialog> dialog = new ModalDialog(main.get(), Qt::Dialog);
    QCOMPARE(dialog->parentWidget(), main.get());
    QVERIFY(dialog->isWindow());
    // Qt parents delete their children, so the dialog must not be deleted by hand.
    main.reset();
    QVERIFY(dialog.isNull());
}

TOMARIL_TEST_MAIN(ModalDialogTest)
// No dialog of ours has a cancel button: Escape neither rejects nor hides it.
void ModalDialogTest::escapeDoesNothing()
{
    QMainWindow window;
    ModalDialog* dialog = new ModalDialog(&window, Qt::Dialog);
    bool stillShown = false;
    int result = -1;
    // exec() blocks, so the key press is queued to run inside its loop. Only accept() may end that
    // loop, hence Accepted and not Rejected.
    QTimer::singleShot(0, dialog, [&] {
        QTest::keyClick(dialog, Qt::Key_Escape);
        stillShown = dialog->isVisible();
        dialog->accept();
    });
    result = dialog->exec();
    QVERIFY(stillShown);
    QCOMPARE(result, int(QDialog::Accepted));
}

#include "tst_modaldialog.moc"
