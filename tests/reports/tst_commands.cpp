/*
 * Triggers the main window's report actions by object name and watches which report emits
 * previewOpened. A trigger blocks until its preview closes, so each test connects its slots first,
 * and these close the windows from timers that run while the trigger is still waiting. init points
 * the program's global form pointers at the fixture's forms, and cleanup undoes that.
 */
#include "ReportFixture.h"

#include <TestApplication.h>

#include <report/PreviewWindow.h>
#include <shell/Principal.h>

#include <QAction>
#include <QTest>
#include <QTimer>

// The report commands of the main window's "Relatórios" menu.
class CommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init and cleanup around every data row as well as every test, so each row gets
    // a new main window, new tables and new forms.
    void init();
    void cleanup();
    void opensItsPreview_data();
    void opensItsPreview();
    void twoPreviewsAtOnce();

private:
    QAction* command(const QString& name) const
    {
        // Gives null for a name that no direct child action has. The tests dereference the result
        // at once, so the name must exist.
        return m_principal->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
    }

    std::unique_ptr<reportfixture::Fixture> m_fixture;
    std::unique_ptr<TPrincipalForm> m_principal;
};

void CommandsTest::init()
{
    m_principal = std::make_unique<TPrincipalForm>();
    PrincipalForm = m_principal.get();
    m_fixture = std::make_unique<reportfixture::Fixture>();
    // The globals set below borrow the fixture's forms and own nothing. They stay valid until
    // m_fixture is reset.
    reportfixture::ReportHosts& hosts = *m_fixture->hosts;
    RbibliotecaForm = &hosts.biblioteca;
    RClienteForm = &hosts.cliente;
    RAutorForm = &hosts.autor;
    REstilosForm = &hosts.estilos;
    RLivroForm = &hosts.livro;
    RLivroLForm = &hosts.livroL;
    RRetiradaForm = &hosts.retirada;
    RMaisRetiradoForm = &hosts.maisRetirado;
    RClientesFreqForm = &hosts.clientesFreq;
}

void CommandsTest::cleanup()
{
    // All borrowed pointers are cleared before the fixture destroys the forms, so none is left
    // dangling. The main window goes last, the reverse of init.
    RbibliotecaForm = nullptr;
    RClienteForm = nullptr;
    RAutorForm = nullptr;
    REstilosForm = nullptr;
    RLivroForm = nullptr;
    RLivroLForm = nullptr;
    RRetiradaForm = nullptr;
    RMaisRetiradoForm = nullptr;
    RClientesFreqForm = nullptr;
    m_fixture.reset();
    PrincipalForm = nullptr;
    m_principal.reset();
}

void CommandsTest::opensItsPreview_data()
{
    // `item` is the object name of the menu action, `form` that of the form whose report has to
    // open.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");

    QTest::newRow("library") << "Biblioteca2" << "RbibliotecaForm";
    QTest::newRow("borrowers") << "Clientes2" << "RClienteForm";
    QTest::newRow("authors") << "Autor1" << "RAutorForm";
    QTest::newRow("styles") << "Estilos2" << "REstilosForm";
    QTest::newRow("books by title") << "PorTtulo1" << "RLivroForm";
    QTest::newRow("books by location") << "PorLocalizao1" << "RLivroLForm";
    QTest::newRow("loans") << "Retiradas1" << "RRetiradaForm";
    QTest::newRow("most lent books") << "MaisRetirados1" << "RMaisRetiradoForm";
    QTest::newRow("frequent borrowers") << "ClientesemDbitos1" << "RClientesFreqForm";
}

// The command returns only when its preview has closed.
void CommandsTest::opensItsPreview()
{
    QFETCH(QString, item);
    QFETCH(QString, form);

    QStringList opened;
    // Every report is watched, not just the expected one: a wrong report then shows up by name,
    // and its preview is closed too instead of blocking the test. `host` is captured by value
    // because it changes with each pass.
    for (ReportHostForm* host : std::initializer_list<ReportHostForm*>{
             RbibliotecaForm, RClienteForm, RAutorForm, REstilosForm, RLivroForm, RLivroLForm, RRetiradaForm,
             RMaisRetiradoForm, RClientesFreqForm})
        connect(host->QR1, &report::Report::previewOpened, this, [&opened, host](QWidget* window) {
            opened << host->objectName();
            // The close waits for the next turn of the event loop, after this signal has been
            // delivered. With the window as context, the timer lapses if the window is destroyed
            // first.
            QTimer::singleShot(0, window, [window] { window->close(); });
        });
    command(item)->trigger();
    // Comparing whole lists also fails when no preview opened or more than one did.
    QCOMPARE(opened, QStringList{form});
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
}

// A preview is not modal: another report opens beside it, and the report
// items stay enabled.
void CommandsTest::twoPreviewsAtOnce()
{
    QList<QWidget*> previews;
    QStringList enabled;
    // The first preview queues the second command, which therefore runs inside the first, still
    // waiting trigger(). The second preview queues the checks and closes both windows, which lets
    // both commands return.
    connect(RAutorForm->QR1, &report::Report::previewOpened, this, [&](QWidget* window) {
        previews << window;
        QTimer::singleShot(0, this, [&] { command(QStringLiteral("Estilos2"))->trigger(); });
    });
    connect(REstilosForm->QR1, &report::Report::previewOpened, this, [&](QWidget* window) {
        previews << window;
        QTimer::singleShot(0, this, [&] {
            for (const char* name : {"Autor1", "Estilos2"})
                if (command(QLatin1String(name))->isEnabled())
                    enabled << QLatin1String(name);
            for (QWidget* preview : std::as_const(previews))
                if (preview->isVisible())
                    enabled << preview->windowTitle();
            previews.first()->close();
            previews.last()->close();
        });
    });
    command(QStringLiteral("Autor1"))->trigger();
    QCOMPARE(previews.size(), 2);
    QCOMPARE(enabled.mid(0, 2), (QStringList{QStringLiteral("Autor1"), QStringLiteral("Estilos2")}));
    // Two enabled items plus the titles of two visible previews make four entries. Fewer means
    // that one of the windows was not visible when the second had opened.
    QCOMPARE(enabled.size(), 4);
}

TOMARIL_TEST_MAIN(CommandsTest)
#include "tst_commands.moc"
