// The program's message boxes, under the program's application object: one
// that the window system minimises comes back at once, and the answer given
// afterwards is the one the program hears.
#include "DataFolder.h"

#include <ModalMinimiser.h>

#include <app/Application.h>
#include <data/Rotinas.h>
#include <dbwidgets/DBNavigator.h>

#include <QAbstractButton>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using testsupport::ModalMinimiser;

namespace {

// Selects the box a data row opens. Each value is one way the program comes to show a modal box.
enum class Box { Confirma, Mensagem, ErrorBox, DeleteQuestion };

// Shows the box over `window` and tells what the program made of the answer.
QString showBox(Box box, QMainWindow& window)
{
    // Every branch blocks until its box is answered, so the returned word describes what the
    // program did after the answer.
    switch (box) {
    case Box::Confirma:
        return Confirma(QStringLiteral("Deseja sair do TOMARIL?")) ? QStringLiteral("confirmed")
                                                                    : QStringLiteral("refused");
    case Box::Mensagem:
        Mensagem(QStringLiteral("Não existem livros para serem retirados."));
        return QStringLiteral("dismissed");
    case Box::ErrorBox:
        dataset::reportError(std::make_exception_ptr(std::runtime_error("Disco cheio")));
        return QStringLiteral("dismissed");
    case Box::DeleteQuestion: {
        // The folder is declared before the module, so it is destroyed after it and the files
        // outlast the tables opened on them.
        const datafolder::DataFolder folder;
        const std::unique_ptr<TDataModulo> module = folder.makeModule();
        auto* navigator = new dbwidgets::DBNavigator(window.centralWidget());
        window.centralWidget()->layout()->addWidget(navigator);
        navigator->setDataSource(&module->DS_Cliente);
        navigator->setConfirmDelete(true);
        // The deletion is judged by the record count, not by the box. With the three sample
        // borrowers, 3 then 2 gives "deleted" and 3 then 3 gives "kept"; other results spell out
        // both counts in the failure message.
        const int before = module->Cliente.recordCount();
        navigator->button(dbwidgets::DBNavigator::Delete)->click();
        const int after = module->Cliente.recordCount();
        // The navigator is a child of the window but points at a data source inside the module. It
        // has to go before the module does, and the window outlives both.
        delete navigator;
        return after == before - 1 ? QStringLiteral("deleted")
               : after == before   ? QStringLiteral("kept")
                                   : QStringLiteral("%1 records left of %2").arg(after).arg(before);
    }
    }
    // Reached only by a value outside the enumeration; the empty string equals none of the
    // expected outcomes.
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Box)

class ModalBoxesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void comeBackWhenMinimised_data();
    void comeBackWhenMinimised();
};

void ModalBoxesTest::comeBackWhenMinimised_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("ATENÇÃO, OK") << Box::Confirma << int(QMessageBox::Ok) << "confirmed";
    QTest::newRow("ATENÇÃO, Cancel") << Box::Confirma << int(QMessageBox::Cancel) << "refused";
    QTest::newRow("notice") << Box::Mensagem << int(QMessageBox::Ok) << "dismissed";
    QTest::newRow("error box") << Box::ErrorBox << int(QMessageBox::Ok) << "dismissed";
    QTest::newRow("Delete record?, OK") << Box::DeleteQuestion << int(QMessageBox::Ok) << "deleted";
    QTest::newRow("Delete record?, Cancel") << Box::DeleteQuestion << int(QMessageBox::Cancel) << "kept";
}

void ModalBoxesTest::comeBackWhenMinimised()
{
    QFETCH(Box, box);
    QFETCH(int, answer);
    QFETCH(QString, outcome);

    QMainWindow window;
    // showBox adds the navigator to this widget's layout, so both the central widget and its
    // layout must exist first.
    window.setCentralWidget(new QWidget);
    new QVBoxLayout(window.centralWidget());
    window.resize(400, 300);
    window.show();
    // The boxes are opened without naming a parent, yet must come out as children of this window.
    // It therefore has to be the active one before any of them opens.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* boxParent = nullptr;
    // Called with the box once it has been minimised. It notes the parent and clicks the button
    // the row asks for. If the box is still visible after that, closing it ends the modal call, so
    // the test fails on the outcome instead of hanging.
    ModalMinimiser minimiser(Qt::WindowMinimized, [answer, &boxParent](QWidget* shown) {
        boxParent = shown->parentWidget();
        if (auto* messageBox = qobject_cast<QMessageBox*>(shown))
            if (QAbstractButton* button = messageBox->button(QMessageBox::StandardButton(answer)))
                button->click();
        if (shown->isVisible())
            shown->close();
    });

    QCOMPARE(showBox(box, window), outcome);
    // One minimising, after which the box is visible, no longer minimised, active and modal. This
    // is read after showBox, because the box has been through all of it only by then.
    QCOMPARE(minimiser.seen(), QStringLiteral("went minimised 1, visible 1, minimised 0, active 1, modal 1"));
    // A window of the window it stands over, which the window manager keeps it in front of.
    QCOMPARE(boxParent, &window);
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ModalBoxesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modalboxes.moc"
