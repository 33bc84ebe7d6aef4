/*
 * Starts and ends the whole program inside the test process and compares what can be seen from
 * outside with the expected order, bindings and texts. Each test first switches the current
 * directory to a temporary folder and then constructs StartUp, which makes the forms and the data
 * module there and publishes them through global pointers. Where the running program matters, a
 * zero timer set before run() inspects those globals from the event loop and then exits with 0.
 * Destroying StartUp clears the globals, so checks on the end of the program come after its scope.
 * An application-wide event filter records the progress of the splash bar for the test of the
 * order.
 */
#include "DataFolder.h"

#include <BoxAnswerer.h>
#include <TestApplication.h>

#include <app/StartUp.h>
#include <data/DataModuloForm.h>
#include <data/Rotinas.h>
#include <dbwidgets/DBNavigator.h>
#include <forms/ModalDialog.h>
#include <records/BuscaCliente.h>
#include <records/BuscaCliente2.h>
#include <records/BuscaTitulo.h>
#include <records/BuscaTitulo2.h>
#include <reports/RClienteFreq.h>
#include <reports/RCliente.h>
#include <reports/REstilo.h>
#include <reports/RLivro.h>
#include <reports/RLivroL.h>
#include <reports/Rautor.h>
#include <reports/Rbiblioteca.h>
#include <reports/Rretirada.h>
#include <reports/rMaisRetirado.h>
#include <shell/Principal.h>
#include <shell/Sobre.h>
#include <shell/Splash.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace {

// What was true at each step of the start-up, seen from outside.
class StartUpWatcher : public QObject {
public:
    // The filter sits on the application object and so sees events of all objects. It has to be
    // installed before StartUp is constructed, or the splash's first Show event would be missed.
    StartUpWatcher() { qApp->installEventFilter(this); }
    ~StartUpWatcher() override { qApp->removeEventFilter(this); }

    QStringList steps;
    QString splashWhenShown;
    QString mainWindowWhenShown;
    // A guarded pointer: it keeps nothing alive and turns null when the splash is destroyed, which
    // the test uses to prove that it was.
    QPointer<TSplashForm> splash;

protected:
    // Only observes. Show events are noted, and every event is passed on to the base class, so the
    // start-up runs as it would without the watcher.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return QObject::eventFilter(watched, event);
        // Only the first splash is taken; a second Show event would otherwise connect the bar
        // again and record every step twice.
        if (auto* shown = qobject_cast<TSplashForm*>(watched); shown && !splash) {
            splash = shown;
            const auto* title = shown->findChild<QLabel*>(QStringLiteral("Label1"));
            // The state is turned into text on the spot, because the bar's value and the main
            // window pointer change as the start-up goes on.
            splashWhenShown = QStringLiteral("%1 bar %2/%3, main window %4")
                                  .arg(title->text())
                                  .arg(shown->PB1->value())
                                  .arg(shown->PB1->maximum())
                                  .arg(PrincipalForm ? QStringLiteral("exists") : QStringLiteral("not yet"));
            // QProgressBar emits valueChanged only when the value differs, so the initial 0 gives
            // no step. Each later step records which globals are already set at that moment.
            connect(shown->PB1, &QProgressBar::valueChanged, this, [this](int value) {
                // A plus marks a global that is set, a minus one that is still null.
                const auto made = [](const QObject* global) { return global ? QStringLiteral("+") : QStringLiteral("-"); };
                const auto reportsMade = [&made](std::initializer_list<const QObject*> forms) {
                    QString marks;
                    for (const QObject* form : forms)
                        marks += made(form);
                    return marks;
                };
                // The marks stand in creation order: four look-up dialogs, seven reports, the
                // about box, two reports, the data module. "10: ++++ +++++-- - -- -" thus means
                // that at value 10 the dialogs and five reports exist and nothing after them.
                steps << QStringLiteral("%1: %2%3%4%5 %6 %7 %8 %9")
                             .arg(value)
                             .arg(made(BuscaCliente2Form), made(BuscaTitulo2Form), made(BuscaClienteForm),
                                  made(BuscaTituloForm),
                                  reportsMade({RbibliotecaForm, RAutorForm, REstilosForm, RLivroLForm, RRetiradaForm,
                                               RMaisRetiradoForm, RClientesFreqForm}),
                                  made(SobreForm), reportsMade({RClienteForm, RLivroForm}), made(DataModulo));
            });
        } else if (watched == PrincipalForm && mainWindowWhenShown.isEmpty()) {
            // Kept for the first showing only. The -1 would tell that the main window appeared
            // without a living splash.
            mainWindowWhenShown = QStringLiteral("bar %1").arg(splash ? splash->PB1->value() : -1);
        }
        return QObject::eventFilter(watched, event);
    }
};

// Starts the program in `directory` and ends it once its main window is up.
int startAndEnd(const QString& directory)
{
    // The directory is switched before StartUp is constructed, because the data module takes its
    // folder from the current directory. Being declared first, it is also restored last.
    datafolder::CurrentDirectory here(directory);
    StartUp startUp;
    // The timer is set before run() but fires only when events are processed, so the exit request
    // meets a running event loop.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return startUp.run();
}

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ordersTheLongLivedObjects();
    void everyTableMissing();
    void globalsClearedAtTheEnd();
    void reportsBoundToTheDataModule();
    void dialogsBelongToTheMainWindow();
    void platformButtonsSpeakPortuguese();
};

void StartUpTest::ordersTheLongLivedObjects()
{
    // Folder and watcher stand outside the inner block, so that they outlive StartUp and the
    // watcher's notes can be read after the program has ended.
    datafolder::DataFolder folder;
    StartUpWatcher watcher;
    QPointer<TSplashForm> splash;
    {
        datafolder::CurrentDirectory here(folder.files.directory());
        StartUp startUp;
        QString running;
        // The globals are read while the program runs, since they are null again once StartUp is
        // gone. Only the finished text is carried out.
        QTimer::singleShot(0, qApp, [&] {
            running = QStringLiteral("main window %1, splash %2, books %3, data in %4")
                          .arg(PrincipalForm->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"))
                          .arg(SplashForm ? QStringLiteral("still there") : QStringLiteral("gone"))
                          .arg(DataModulo->Livro.active() ? QStringLiteral("open") : QStringLiteral("closed"))
                          .arg(DataModulo->dataDirectory());
            QCoreApplication::exit(0);
        });
        QCOMPARE(startUp.run(), 0);
        QCOMPARE(running, QStringLiteral("main window shown, splash gone, books open, data in ") + folder.files.directory());
        splash = watcher.splash;
    }
    QCOMPARE(watcher.splashWhenShown, QStringLiteral("TOMARIL bar 0/17, main window not yet"));
    // Look-up dialogs of loans by name and by title, of borrowers, of books;
    // seven reports, the about box, two more reports, then the data module.
    QCOMPARE(watcher.steps,
             (QStringList{QStringLiteral("2: +--- ------- - -- -"), QStringLiteral("3: ++-- ------- - -- -"),
                          QStringLiteral("4: +++- ------- - -- -"), QStringLiteral("5: ++++ ------- - -- -"),
                          QStringLiteral("6: ++++ +------ - -- -"), QStringLiteral("7: ++++ ++----- - -- -"),
                          QStringLiteral("8: ++++ +++---- - -- -"), QStringLiteral("9: ++++ ++++--- - -- -"),
                          QStringLiteral("10: ++++ +++++-- - -- -"), QStringLiteral("11: ++++ ++++++- - -- -"),
                          QStringLiteral("12: ++++ +++++++ - -- -"), QStringLiteral("13: ++++ +++++++ + -- -"),
                          QStringLiteral("14: ++++ +++++++ + +- -"), QStringLiteral("15: ++++ +++++++ + ++ -"),
                          QStringLiteral("17: ++++ +++++++ + ++ +")}));
    // The bar is already full when the main window is first shown, which puts the showing after
    // the creation of the data module.
    QCOMPARE(watcher.mainWindowWhenShown, QStringLiteral("bar 17"));
    // An object given to deleteLater is destroyed only when its DeferredDelete event is delivered.
    // The program's loop has ended, so pending ones are delivered by hand before the pointer is
    // tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!splash);
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
}

void StartUpTest::everyTableMissing()
{
    // A folder without a single table file. The program still has to start, show its main window
    // and end with 0.
    testsupport::TableFiles empty;
    datafolder::CurrentDirectory here(empty.directory());
    StartUp startUp;
    bool shown = false;
    QStringList open;
    QTimer::singleShot(0, qApp, [&] {
        shown = PrincipalForm->isVisible();
        for (const dataset::Table* table : DataModulo->TabelasPrincipais())
            if (table->active())
                open << table->name();
        QCoreApplication::exit(0);
    });
    QCOMPARE(startUp.run(), 0);
    QVERIFY(shown);
    QCOMPARE(open, QStringList());
    const QStringList errors = testsupport::TestApplication::instance().takeErrors();
    // Several files are missing but one error is expected: the opening stops at the first failure,
    // here Biblioteca.db, and does not go on to report the others.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QStringLiteral("Biblioteca.db")), qPrintable(errors[0]));
}

void StartUpTest::globalsClearedAtTheEnd()
{
    datafolder::DataFolder folder;
    // StartUp is local to startAndEnd, so it has been destroyed by the time the comparisons below
    // look at the globals.
    QCOMPARE(startAndEnd(folder.files.directory()), 0);
    QCOMPARE(PrincipalForm, nullptr);
    QCOMPARE(SobreForm, nullptr);
    QCOMPARE(BuscaClienteForm, nullptr);
    QCOMPARE(BuscaTitulo2Form, nullptr);
    QCOMPARE(RMaisRetiradoForm, nullptr);
    QCOMPARE(RLivroForm, nullptr);
    QCOMPARE(DataModulo, nullptr);
    QCOMPARE(SplashForm, nullptr);
}

// The report host forms come before the data module; their reports walk its
// tables all the same.
void StartUpTest::reportsBoundToTheDataModule()
{
    datafolder::DataFolder folder;
    datafolder::CurrentDirectory here(folder.files.directory());
    StartUp startUp;
    QStringList bound;
    QTimer::singleShot(0, qApp, [&] {
        // The list type is spelled out because the globals point to different form classes and no
        // common element type could be deduced.
        for (const ReportHostForm* form : std::initializer_list<const ReportHostForm*>{
                 RbibliotecaForm, RAutorForm, REstilosForm, RLivroLForm, RRetiradaForm, RMaisRetiradoForm,
                 RClientesFreqForm, RClienteForm, RLivroForm})
            bound << form->objectName() + u' '
                    + (form->QR1->dataSet() ? form->QR1->dataSet()->name() : QStringLiteral("(none)"));
        QCoreApplication::exit(0);
    });
    QCOMPARE(startUp.run(), 0);
    // Bindings are compared by table name. Two reports each walk Livro and Cliente, and an unbound
    // report would show up as "(none)".
    QCOMPARE(bound, (QStringList{QStringLiteral("RbibliotecaForm Biblioteca"), QStringLiteral("RAutorForm Autor"),
                                 QStringLiteral("REstilosForm Estilo"), QStringLiteral("RLivroLForm Livro"),
                                 QStringLiteral("RRetiradaForm Retirada"), QStringLiteral("RMaisRetiradoForm Livro"),
                                 QStringLiteral("RClientesFreqForm Cliente"), QStringLiteral("RClienteForm Cliente"),
                                 QStringLiteral("RLivroForm Livro")}));
}

// Each is a modal dialog of the main window's, which the window manager
// cannot keep minimised.
void StartUpTest::dialogsBelongToTheMainWindow()
{
    datafolder::DataFolder folder;
    datafolder::CurrentDirectory here(folder.files.directory());
    StartUp startUp;
    // The dialogs are read without calling run(), so constructing StartUp alone must have made
    // them and the main window.
    const QList<QDialog*> dialogs = {BuscaCliente2Form, BuscaTitulo2Form, BuscaClienteForm, BuscaTituloForm, SobreForm};
    for (const QDialog* dialog : dialogs) {
        QVERIFY2(qobject_cast<const ModalDialog*>(dialog), qPrintable(dialog->objectName()));
        QCOMPARE(dialog->parentWidget(), PrincipalForm);
        // A child widget with a parent would normally be embedded in it; this makes sure that the
        // dialog is still a window of its own.
        QVERIFY(dialog->isWindow());
    }
}

// Qt's own translation is in force from the start to the end of the program:
// the standard buttons of "ATENÇÃO" read as a Brazilian system shows them,
// while the navigator's question keeps its own English buttons.
void StartUpTest::platformButtonsSpeakPortuguese()
{
    using Texts = QMap<QMessageBox::StandardButton, QString>;
    // Opens the question, cancels it and returns the button texts. Unless exactly one box was seen
    // it returns an empty map, which fails the comparison without reading from an empty list.
    const auto confirmButtons = [] {
        testsupport::BoxAnswerer boxes;
        boxes.cancel();
        Confirma(QStringLiteral("Deseja sair do TOMARIL?"));
        const QList<testsupport::BoxAnswerer::SeenBox> seen = boxes.takeSeen();
        return seen.size() == 1 ? seen.first().buttonTexts : Texts();
    };
    const Texts english{{QMessageBox::Ok, QStringLiteral("OK")}, {QMessageBox::Cancel, QStringLiteral("Cancel")}};
    // The same question is asked before, during and after the life of StartUp. English at both
    // ends shows that the translation comes with StartUp and leaves with it.
    QCOMPARE(confirmButtons(), english);

    datafolder::DataFolder folder;
    {
        datafolder::CurrentDirectory here(folder.files.directory());
        StartUp startUp;
        QCOMPARE(confirmButtons(), (Texts{{QMessageBox::Ok, QStringLiteral("OK")},
                                          {QMessageBox::Cancel, QStringLiteral("Cancelar")}}));

        // Made after StartUp and destroyed before it, so the data source it points at stays alive
        // throughout.
        dbwidgets::DBNavigator navigator;
        navigator.setDataSource(&DataModulo->DS_Cliente);
        navigator.setConfirmDelete(true);
        testsupport::BoxAnswerer boxes;
        // Cancelled, so the borrower is not deleted; only the texts of the question matter.
        boxes.cancel();
        navigator.button(dbwidgets::DBNavigator::Delete)->click();
        const QList<testsupport::BoxAnswerer::SeenBox> seen = boxes.takeSeen();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().text, QStringLiteral("Delete record?"));
        QCOMPARE(seen.first().buttonTexts, english);
    }
    QCOMPARE(confirmButtons(), english);
}

TOMARIL_TEST_MAIN(StartUpTest)
#include "tst_startup.moc"
