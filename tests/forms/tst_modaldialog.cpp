#include <TestApplication.h>

#include <forms/ModalDialog.h>

#include <QMainWindow>
#include <QPointer>
#include <QTest>

class ModalDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void belongsToTheMainWindow();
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

TOMARIL_TEST_MAIN(ModalDialogTest)
#include "tst_modaldialog.moc"
