/*
 * Checks the main window's fixed face and its commands: caption, menu tree, toolbar, the exit
 * question, the about box, help and tiling. Every test gets a fresh main window and about box from
 * init, which also points the globals PrincipalForm and SobreForm at them; cleanup takes both away
 * again. init shows neither window, so tests that need a visible one show it. Commands that block
 * in a dialog are started or answered from zero-length timers, which fire once an event loop runs,
 * and runLoopFor turns the way the loop ended into a number.
 */
#include <BoxAnswerer.h>
#include <TestApplication.h>

#include <help/HelpWindow.h>
#include <shell/Principal.h>
#include <shell/Sobre.h>
#include <shell/Tiling.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The menu tree, depth-first, as "parent/name: caption".
QStringList menuTree(const QList<QAction*>& actions, const QString& under)
{
    QStringList tree;
    for (const QAction* action : actions) {
        // The top level is called with an empty parent name, hence lines such as "/Ajuda1:
        // &Ajuda". A submenu's entries come straight after their own line, with that entry's name
        // as the parent: "Livros2/PorTtulo1" follows "Relatrios1/Livros2".
        tree << QStringLiteral("%1/%2: %3").arg(under, action->objectName(), action->text());
        if (action->menu())
            tree << menuTree(action->menu()->actions(), action->objectName());
    }
    return tree;
}

// Runs the application's loop until something ends it, or gives up after a while.
int runLoopFor(int milliseconds)
{
    // Running out of time gives -1, while an ordinary quit gives 0, so callers can tell the two
    // apart. A test that expects nothing to end the loop waits the full time.
    QTimer::singleShot(milliseconds, qApp, [] { QCoreApplication::exit(-1); });
    return QCoreApplication::exec();
}

} // namespace

class PrincipalTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void captionAndFrame();
    void menuTreeInOrder();
    void noShortcutKeys();
    void toolbar_data();
    void toolbar();
    void openOnceCommandOrder();
    void exitAnsweredCancelChangesNothing();
    void exitAnsweredOkEndsTheProgram();
    void toolbarExitAsksTheSameQuestion();
    void closingTheWindowEndsWithoutAQuestion();
    void aboutBoxIsTheSameEveryTime();
    void helpOpensItsWindowWithoutAMessage();
    void f1InAnOpenMenuOpensTheHelp();
    void tilingWithoutChildrenChangesNothing();
    void tilingKeepsTheMainWindow();

private:
    std::unique_ptr<TPrincipalForm> m_window;
    std::unique_ptr<TSobreForm> m_about;
};

void PrincipalTest::init()
{
    m_window = std::make_unique<TPrincipalForm>();
    PrincipalForm = m_window.get();
    m_about = std::make_unique<TSobreForm>();
    SobreForm = m_about.get();
}

void PrincipalTest::cleanup()
{
    // The globals are cleared first, so that they do not point at destroyed windows.
    PrincipalForm = nullptr;
    SobreForm = nullptr;
    m_about.reset();
    m_window.reset();
}

void PrincipalTest::captionAndFrame()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Tomaril"));
    QVERIFY(m_window->mdiArea());
    QCOMPARE(m_window->size(), QSize(547, 493));
    QVERIFY(!m_window->windowIcon().isNull());
    auto* panel = m_window->findChild<QWidget*>(QStringLiteral("Panel1"));
    QVERIFY(panel);
    QCOMPARE(panel->height(), 41);
}

void PrincipalTest::menuTreeInOrder()
{
    const QStringList expected = {
        "/Cadastros1: &Cadastros",
        "Cadastros1/Biblioteca1: &Biblioteca",
        "Cadastros1/Clientes1: &Clientes",
        "Cadastros1/Autores1: &Autores",
        "Cadastros1/Estilos1: E&stilos",
        "Cadastros1/Livros1: &Livros",
        "Cadastros1/Retirada2: &Retirada",
        "Cadastros1/Procura1: R&etorno",
        "/Movimento1: &Pesquisa",
        "Movimento1/Pesquisa1: &Selecionada",
        "Movimento1/PorComentrio1: &Por Comentário",
        "/Relatrios1: &Relatórios",
        "Relatrios1/Biblioteca2: &Biblioteca",
        "Relatrios1/Clientes2: &Clientes",
        "Relatrios1/Autor1: &Autor",
        "Relatrios1/Estilos2: E&stilos",
        "Relatrios1/Livros2: &Livros",
        "Livros2/PorTtulo1: Por &Título",
        "Livros2/PorLocalizao1: Por &Localização",
        "Relatrios1/Retiradas1: &Retiradas",
        "Relatrios1/Estatstica1: &Estatística",
        "Estatstica1/MaisRetirados1: &Livros Mais Retirados",
        "Estatstica1/ClientesemDbitos1: &Clientes Frequentes",
        "/Opes1: Opções",
        "Opes1/Backup1: &Backup",
        "Opes1/Restore1: R&estore",
        "Opes1/Reinicializa1: Re&inicializa",
        "Opes1/Ladoalado1: &Lado a lado",
        "/Ajuda1: &Ajuda",
        "Ajuda1/ndice1: &Índice",
        "Ajuda1/Sobre1: &Sobre",
        "/Termina1: &Termina",
    };
    QCOMPARE(m_window->menuBar()->objectName(), QStringLiteral("MainMenu1"));
    QCOMPARE(menuTree(m_window->menuBar()->actions(), QString()), expected);
    // The exit entry stands in the menu bar itself and has no menu, so choosing it triggers the
    // action directly.
    QVERIFY(!m_window->findChild<QAction*>(QStringLiteral("Termina1"))->menu());
    for (QAction* action : m_window->findChildren<QAction*>())
        QVERIFY2(!action->isSeparator(), qPrintable(action->objectName()));
}

void PrincipalTest::noShortcutKeys()
{
    // Looks at the actions anywhere below the window. The letters marked with & in the captions
    // are mnemonics and do not count as shortcuts.
    for (const QAction* action : m_window->findChildren<QAction*>())
        QVERIFY2(action->shortcuts().isEmpty(), qPrintable(action->objectName()));
}

void PrincipalTest::toolbar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("hint");
    // The buttons are 36 wide. Up to 192 they start 38 apart, leaving a gap of 2; from there on 39
    // apart, leaving 3. The last one ends at 348 + 36 = 384.
    QTest::newRow("library") << "ToolbarButton971" << 2 << "Cadastra Biblioteca";
    QTest::newRow("borrowers") << "ToolbarButton973" << 40 << "Cadastra Clientes";
    QTest::newRow("books") << "ToolbarButton972" << 78 << "Cadastra Livros";
    QTest::newRow("loan") << "ToolbarButton975" << 116 << "Retirada";
    QTest::newRow("return") << "ToolbarButton976" << 154 << "Retorno";
    QTest::newRow("search") << "ToolbarButton974" << 192 << "Pesquisa";
    QTest::newRow("comment search") << "ToolbarButton977" << 231 << "Pesquisa por Comentário";
    QTest::newRow("backup") << "ToolbarButton978" << 270 << "Faz cópia de segurança dos arquivos em Disquete.";
    QTest::newRow("restore") << "ToolbarButton979" << 309 << "Restaura os arquivos de um Disquete de Backup.";
    QTest::newRow("exit") << "ToolbarButton9710" << 348 << "Termina";
}

void PrincipalTest::toolbar()
{
    QFETCH(QString, name);
    QFETCH(int, left);
    QFETCH(QString, hint);
    auto* button = m_window->findChild<QToolButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->parentWidget()->objectName(), QStringLiteral("Panel1"));
    // The top of 3 and the height of 36 end at 39, inside the panel's height of 41.
    QCOMPARE(button->geometry(), QRect(left, 3, 36, 36));
    QCOMPARE(button->toolTip(), hint);
    QVERIFY(button->autoRaise());
    QVERIFY(button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly);
    QVERIFY(!button->icon().isNull());
    QVERIFY(button->isEnabled());
}

namespace {

// Records the order in which a command's controls change their enabled state.
class EnabledLog : public QObject {
public:
    // A menu item reports through its changed signal, which fires for other properties too, so the
    // log is meaningful while nothing but the enabled state is altered. A widget has no such
    // signal for being enabled, so the button is watched through an event filter.
    explicit EnabledLog(const OpenOnceCommand& command)
    {
        connect(command.menuItem, &QAction::changed, this, [this] { changes << QStringLiteral("item"); });
        if (command.button)
            command.button->installEventFilter(this);
    }
    QStringList changes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            changes << QStringLiteral("button");
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void PrincipalTest::openOnceCommandOrder()
{
    const OpenOnceCommand books{m_window->Livros1, m_window->ToolbarButton972};
    EnabledLog log(books);
    books.disable();
    QVERIFY(!books.menuItem->isEnabled() && !books.button->isEnabled());
    books.enable();
    QVERIFY(books.menuItem->isEnabled() && books.button->isEnabled());
    // Turning off goes item, then button; turning on goes the other way round, button, then item.
    QCOMPARE(log.changes, (QStringList{"item", "button", "button", "item"}));

    // A command without a button must cope with the null pointer and leave the toolbar buttons as
    // they were.
    const OpenOnceCommand authors{m_window->Autores1, nullptr};
    authors.disable();
    QVERIFY(!m_window->Autores1->isEnabled());
    for (const QToolButton* button : m_window->findChildren<QToolButton*>())
        QVERIFY(button->isEnabled());
    authors.enable();
    QVERIFY(m_window->Autores1->isEnabled());
}

void PrincipalTest::exitAnsweredCancelChangesNothing()
{
    testsupport::BoxAnswerer answers;
    answers.cancel();
    m_window->show();
    // The trigger blocks while the question is open, so it is put off until the loop runs; the
    // answer has to be queued before that.
    QTimer::singleShot(0, m_window->findChild<QAction*>(QStringLiteral("Termina1")), &QAction::trigger);
    // -1 means that the time ran out: after Cancel nothing ended the loop.
    QCOMPARE(runLoopFor(500), -1);
    const auto seen = answers.takeSeen();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QStringLiteral("ATENÇÃO"));
    QCOMPARE(seen[0].text, QStringLiteral("Deseja sair do TOMARIL?"));
    QVERIFY(m_window->isVisible());
}

void PrincipalTest::exitAnsweredOkEndsTheProgram()
{
    testsupport::BoxAnswerer answers;
    answers.ok();
    m_window->show();
    QTimer::singleShot(0, m_window->findChild<QAction*>(QStringLiteral("Termina1")), &QAction::trigger);
    // 0 comes from the program's own exit before the limit; -1 would mean that OK had not ended
    // the loop.
    QCOMPARE(runLoopFor(2000), 0);
    QCOMPARE(answers.takeSeen().size(), 1);
}

void PrincipalTest::toolbarExitAsksTheSameQuestion()
{
    testsupport::BoxAnswerer answers;
    answers.ok();
    m_window->show();
    QTimer::singleShot(0, m_window->ToolbarButton9710, &QToolButton::click);
    QCOMPARE(runLoopFor(2000), 0);
    const auto seen = answers.takeSeen();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, QStringLiteral("Deseja sair do TOMARIL?"));
}

void PrincipalTest::closingTheWindowEndsWithoutAQuestion()
{
    testsupport::BoxAnswerer answers;
    m_window->show();
    // The about box exists but is hidden, so it is not an open window that could keep the program
    // running.
    QTimer::singleShot(0, m_window.get(), &QWidget::close);
    QCOMPARE(runLoopFor(2000), 0);
    QCOMPARE(answers.takeSeen().size(), 0);
}

void PrincipalTest::aboutBoxIsTheSameEveryTime()
{
    const QStringList texts = {QStringLiteral("TOMARIL"), QStringLiteral("Versão 2.6"), QStringLiteral("Varnel")};
    // Shown twice because the same dialog object is used again, so a state left over from the
    // first showing would turn up in the second.
    for (int showing = 0; showing < 2; ++showing) {
        // Queued before the trigger, which does not return until the dialog is closed. Escape must
        // leave the box open and Return must accept it.
        QTimer::singleShot(0, this, [] {
            QVERIFY(SobreForm->isVisible());
            QTest::keyClick(SobreForm, Qt::Key_Escape);
            QVERIFY(SobreForm->isVisible());
            QTest::keyClick(SobreForm, Qt::Key_Return);
        });
        m_window->findChild<QAction*>(QStringLiteral("Sobre1"))->trigger();
        QVERIFY(!SobreForm->isVisible());
        QCOMPARE(SobreForm->result(), int(QDialog::Accepted));
        QCOMPARE(SobreForm->windowTitle(), QStringLiteral("Sobre"));
        QStringList shown;
        for (const QLabel* label : SobreForm->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                shown << label->text();
        QCOMPARE(shown, texts);
    }
    // Closing the box, in contrast to Return, ends with Rejected.
    QTimer::singleShot(0, this, [] { SobreForm->close(); });
    SobreForm->exec();
    QCOMPARE(SobreForm->result(), int(QDialog::Rejected));
}

void PrincipalTest::helpOpensItsWindowWithoutAMessage()
{
    testsupport::BoxAnswerer answers;
    m_window->findChild<QAction*>(QStringLiteral("ndice1"))->trigger();
    auto* help = m_window->findChild<help::HelpWindow*>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(answers.takeSeen().size(), 0);
}

void PrincipalTest::f1InAnOpenMenuOpensTheHelp()
{
    setApplicationHelpFile(QStringLiteral("tomaril.hlp"));
    m_window->show();
    // F1 sent to the main window itself opens nothing; the same key sent to the open menu does.
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QVERIFY(!m_window->findChild<help::HelpWindow*>());
    auto* menu = m_window->findChild<QMenu*>(QStringLiteral("Cadastros1"));
    // popup returns at once, where exec would block until the menu closes.
    menu->popup(m_window->mapToGlobal(QPoint(10, 10)));
    QTest::keyClick(menu, Qt::Key_F1);
    auto* help = m_window->findChild<help::HelpWindow*>();
    QVERIFY(help);
    QVERIFY(help->filePath().endsWith(QStringLiteral("tomaril.hlp")));
    menu->hide();
}

void PrincipalTest::tilingWithoutChildrenChangesNothing()
{
    m_window->findChild<QAction*>(QStringLiteral("Ladoalado1"))->trigger();
    QVERIFY(m_window->mdiArea()->subWindowList().isEmpty());
}

// Five windows of the record windows' sizes on a small screen: the frame keeps
// its size and state, and the area scrolls to what lies beyond its edge.
void PrincipalTest::tilingKeepsTheMainWindow()
{
    m_window->resize(700, 500);
    m_window->show();
    QMdiArea* area = m_window->mdiArea();
    const QSize sizes[] = {{376, 192}, {450, 230}, {322, 84}, {323, 83}, {423, 221}};
    QList<QMdiSubWindow*> windows;
    for (const QSize& size : sizes) {
        auto* window = area->addSubWindow(new QWidget);
        // A fixed size means that tiling can move the window but not stretch it to its cell.
        window->setFixedSize(size);
        window->show();
        windows.prepend(window); // the last one opened is in front and active
    }
    const QSize frameSize = m_window->size();
    const Qt::WindowStates state = m_window->windowState();

    m_window->findChild<QAction*>(QStringLiteral("Ladoalado1"))->trigger();

    QCOMPARE(m_window->size(), frameSize);
    QCOMPARE(m_window->windowState(), state);
    // The windows run from front to back, the order in which the cells are handed out, so index 0
    // in both lists belongs to the active window.
    const QList<QPoint> corners = tileCorners(area->viewport()->rect(), 5);
    for (qsizetype i = 0; i < windows.size(); ++i)
        QCOMPARE(windows[i]->pos(), corners[i]);
    QCOMPARE(windows.first()->size(), sizes[4]);
    // The second column starts at half the width, at most 350, and holds the window of width 450.
    // With a width of 700 that one ends at 350 + 450 = 800, beyond the edge, hence the scroll
    // range.
    QVERIFY(area->horizontalScrollBar()->maximum() > 0);
}

TOMARIL_TEST_MAIN(PrincipalTest)
#include "tst_principal.moc"
