// The commands that open a child window at most once, through the main window.
#include <DataFolder.h>
#include <TestApplication.h>

#include <forms/FormLayout.h>
#include <records/Autor.h>
#include <records/Biblioteca.h>
#include <records/Clientes.h>
#include <records/Estilo.h>
#include <records/Livro.h>
#include <records/Retirada.h>
#include <records/Retorno.h>
#include <shell/Principal.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <span>

namespace {

// One row ties a menu item and its toolbar button to the window they open. The first two are
// object names looked up with findChild; the third is compared with the class name that the
// window's meta-object reports.
struct Command {
    const char* item;
    const char* button; // none for the authors and the styles
    const char* windowClass;
};

// The order counts: allOpenSideBySide takes its entries from the front, so the windows that fit
// beside each other have to stay first. openOnceAndAgainAfterClosing_data hands on the index of an
// entry, not the entry itself.
const Command commands[] = {
    {"Biblioteca1", "ToolbarButton971", "TBibliotecaForm"}, {"Clientes1", "ToolbarButton973", "TClientesForm"},
    {"Autores1", nullptr, "TAutorForm"},                   {"Estilos1", nullptr, "TEstiloForm"},
    {"Livros1", "ToolbarButton972", "TLivroForm"},
    {"Pesquisa1", "ToolbarButton974", "TPesquisaForm"},
    {"PorComentrio1", "ToolbarButton977", "TPesquisaComForm"},
    {"Retirada2", "ToolbarButton975", "TRetiradaForm"},
    {"Procura1", "ToolbarButton976", "TRetornoForm"},
};

// The windows whose tiles fit side by side on a 1280 by 1024 screen: the
// first five; more, fixed in size, cannot all fit.
constexpr int sideBySide = 5;

} // namespace

class OpenCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void openOnceAndAgainAfterClosing_data();
    void openOnceAndAgainAfterClosing();
    void allOpenSideBySide();
    void allOpenAtOnce();

private:
    QList<QWidget*> windowsOf(const char* className) const;
    QStringList disabledControls() const;

    QTemporaryDir m_configuration;
    std::unique_ptr<datafolder::DataFolder> m_folder;
    std::unique_ptr<TDataModulo> m_module;
    std::unique_ptr<TPrincipalForm> m_window;
};

void OpenCommandsTest::initTestCase()
{
    // Set before the first window is made, so that configuration looked up under this variable
    // comes from the temporary directory and not from the user's own.
    qputenv("XDG_CONFIG_HOME", m_configuration.path().toUtf8());
    forms::useWindowFont();
}

void OpenCommandsTest::init()
{
    // The folder makes the module, and both global pointers are set before the window is shown,
    // for code that reaches the module or the main window through them.
    m_folder = std::make_unique<datafolder::DataFolder>();
    m_module = m_folder->makeModule();
    DataModulo = m_module.get();
    m_window = std::make_unique<TPrincipalForm>();
    PrincipalForm = m_window.get();
    m_window->show();
}

void OpenCommandsTest::cleanup()
{
    // The reverse of init. Each global is cleared before its object is destroyed, so nothing can
    // reach a half-destroyed window or module through it. The errors are checked last, which takes
    // in those raised while closing down.
    PrincipalForm = nullptr;
    m_window.reset();
    DataModulo = nullptr;
    m_module.reset();
    m_folder.reset();
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
}

QList<QWidget*> OpenCommandsTest::windowsOf(const char* className) const
{
    QList<QWidget*> found;
    for (QMdiSubWindow* frame : m_window->mdiArea()->subWindowList())
        if (frame->widget() && qstrcmp(frame->widget()->metaObject()->className(), className) == 0)
            found << frame->widget();
    return found;
}

QStringList OpenCommandsTest::disabledControls() const
{
    QStringList disabled;
    // Menu items come first and buttons second, the order in which the test builds its expected
    // list. The search for actions stops at the window's direct children, which keeps out actions
    // owned by menus, child windows or other widgets.
    for (const QAction* action : m_window->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (!action->isEnabled())
            disabled << action->objectName();
    const auto* toolbar = m_window->findChild<QWidget*>(QStringLiteral("Panel1"));
    for (const QToolButton* button : toolbar->findChildren<QToolButton*>())
        if (!button->isEnabled())
            disabled << button->objectName();
    return disabled;
}

void OpenCommandsTest::openOnceAndAgainAfterClosing_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("byButton");
    // Nine commands, seven of them with a button, give 16 rows: each command is tried from the
    // menu, and again from the toolbar where it has a button.
    for (int i = 0; i < int(std::size(commands)); ++i) {
        QTest::addRow("%s", commands[i].item) << i << false;
        if (commands[i].button)
            QTest::addRow("%s", commands[i].button) << i << true;
    }
}

void OpenCommandsTest::openOnceAndAgainAfterClosing()
{
    QFETCH(int, command);
    QFETCH(bool, byButton);
    const Command& c = commands[command];
    auto* item = m_window->findChild<QAction*>(QLatin1String(c.item));
    auto* button = c.button ? m_window->findChild<QToolButton*>(QLatin1String(c.button)) : nullptr;
    const auto open = [&] { byButton ? button->click() : item->trigger(); };

    open();
    QCOMPARE(windowsOf(c.windowClass).size(), 1);
    QStringList expected{QLatin1String(c.item)};
    if (button)
        expected << QLatin1String(c.button);
    QCOMPARE(disabledControls(), expected);

    // The command's controls are disabled by now, and Qt ignores a click or trigger on a disabled
    // control, so the count stays at one.
    open();
    item->trigger();
    QCOMPARE(windowsOf(c.windowClass).size(), 1);

    QPointer<QWidget> first = windowsOf(c.windowClass).first();
    // Closes the frame, not the inner window. The deletion is deferred and no event loop runs
    // here, so the delete events are sent by hand; the QPointer turns null once the window is
    // really gone.
    first->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QCOMPARE(disabledControls(), QStringList());

    open();
    QCOMPARE(windowsOf(c.windowClass).size(), 1);
}

// On a main window of a 1280 by 1024 screen the tiled windows lie side by
// side, and the main window keeps its size.
void OpenCommandsTest::allOpenSideBySide()
{
    m_window->resize(1280, 1024);
    const QSize frameSize = m_window->size();
    const auto tiled = std::span(commands).first(sideBySide);
    for (const Command& c : tiled)
        m_window->findChild<QAction*>(QLatin1String(c.item))->trigger();
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), sideBySide);
    for (const Command& c : tiled)
        QCOMPARE(windowsOf(c.windowClass).size(), 1);
    m_window->findChild<QAction*>(QStringLiteral("Ladoalado1"))->trigger();
    QRegion covered;
    // Each frame is held against the union of those before it, so one pass covers all ten pairs of
    // the five windows.
    for (const QMdiSubWindow* frame : m_window->mdiArea()->subWindowList()) {
        QVERIFY2(!covered.intersects(frame->geometry()), qPrintable(frame->windowTitle()));
        covered += frame->geometry();
    }
    QCOMPARE(m_window->size(), frameSize);
}

// Every command's window at the same time, each once.
void OpenCommandsTest::allOpenAtOnce()
{
    for (const Command& c : commands)
        m_window->findChild<QAction*>(QLatin1String(c.item))->trigger();
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), int(std::size(commands)));
    for (const Command& c : commands)
        QCOMPARE(windowsOf(c.windowClass).size(), 1);
}

TOMARIL_TEST_MAIN(OpenCommandsTest)
#include "tst_opencommands.moc"
