/*
 * Builds the main window from two constant tables, one for the menu tree and one for the toolbar,
 * and routes their commands to the child windows, reports, help and about box. The constructor
 * creates the actions and buttons first, then binds them to the Click methods; a toolbar button's
 * method forwards to the menu method for the same command. Record and search windows go through
 * openOnce, which disables the menu action and its button while the window is open. Object names
 * are the link between the tables and the code, since the controls are found again by name.
 */
#include "Principal.h"

#include <forms/Bind.h>
#include <forms/FormLayout.h>
#include "Sobre.h"
#include "Splash.h"
#include "Tiling.h"

#include <data/Rotinas.h>
#include <records/Autor.h>
#include <records/Biblioteca.h>
#include <records/Clientes.h>
#include <records/Estilo.h>
#include <records/Livro.h>
#include <records/Retirada.h>
#include <records/Retorno.h>
#include <search/Pesquisa.h>
#include <search/PesquisaComentario.h>
#include <reports/RClienteFreq.h>
#include <reports/RCliente.h>
#include <reports/REstilo.h>
#include <reports/RLivro.h>
#include <reports/RLivroL.h>
#include <reports/Rautor.h>
#include <reports/Rbiblioteca.h>
#include <reports/Rretirada.h>
#include <reports/rMaisRetirado.h>
#include <help/HelpFiles.h>
#include <help/HelpWindow.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

TPrincipalForm* PrincipalForm = nullptr;

namespace {

// Name of a dynamic property on the application object; setApplicationHelpFile writes it and
// eventFilter reads it.
constexpr const char* helpFileProperty = "helpFile";

// Common path for the help command, which passes a fixed file name, and for F1, which passes the
// application's setting.
void showHelp(QWidget& owner, const QString& fileName)
{
    help::HelpWindow::showContents(owner, fileName, help::searchDirectories(QStringLiteral("tomaril")));
}

// The name becomes the object name of the action and, for a submenu, of its QMenu as well. A
// submenu must stand before the entries under it, because buildMenu looks the parent up among the
// menus already created.
struct MenuEntry {
    const char* name;
    const char* caption;
    const char* under; // the submenu that holds it; none for the menu bar
};

// The menu tree in menu order. An entry that others name as `under` is a submenu.
constexpr MenuEntry menuTree[] = {
    {"Cadastros1", "&Cadastros", nullptr},
    {"Biblioteca1", "&Biblioteca", "Cadastros1"},
    {"Clientes1", "&Clientes", "Cadastros1"},
    {"Autores1", "&Autores", "Cadastros1"},
    {"Estilos1", "E&stilos", "Cadastros1"},
    {"Livros1", "&Livros", "Cadastros1"},
    {"Retirada2", "&Retirada", "Cadastros1"},
    {"Procura1", "R&etorno", "Cadastros1"},
    {"Movimento1", "&Pesquisa", nullptr},
    {"Pesquisa1", "&Selecionada", "Movimento1"},
    {"PorComentrio1", "&Por Comentário", "Movimento1"},
    {"Relatrios1", "&Relatórios", nullptr},
    {"Biblioteca2", "&Biblioteca", "Relatrios1"},
    {"Clientes2", "&Clientes", "Relatrios1"},
    {"Autor1", "&Autor", "Relatrios1"},
    {"Estilos2", "E&stilos", "Relatrios1"},
    {"Livros2", "&Livros", "Relatrios1"},
    {"PorTtulo1", "Por &Título", "Livros2"},
    {"PorLocalizao1", "Por &Localização", "Livros2"},
    {"Retiradas1", "&Retiradas", "Relatrios1"},
    {"Estatstica1", "&Estatística", "Relatrios1"},
    {"MaisRetirados1", "&Livros Mais Retirados", "Estatstica1"},
    {"ClientesemDbitos1", "&Clientes Frequentes", "Estatstica1"},
    {"Opes1", "Opções", nullptr},
    {"Backup1", "&Backup", "Opes1"},
    {"Restore1", "R&estore", "Opes1"},
    {"Reinicializa1", "Re&inicializa", "Opes1"},
    {"Ladoalado1", "&Lado a lado", "Opes1"},
    {"Ajuda1", "&Ajuda", nullptr},
    {"ndice1", "&Índice", "Ajuda1"},
    {"Sobre1", "&Sobre", "Ajuda1"},
    {"Termina1", "&Termina", nullptr},
};

// Compares the text, not the pointers, since equal literals need not share an address. "Livros2"
// is a submenu because "PorTtulo1" names it; "Livros1" is named by no entry and becomes a plain
// command.
bool isSubmenu(const char* name)
{
    for (const MenuEntry& entry : menuTree)
        if (entry.under && qstrcmp(entry.under, name) == 0)
            return true;
    return false;
}

// The left edge is in pixels within the panel. With buttons 36 wide, the one at 2 ends before 38
// and the next starts at 40, a gap of 2; from 192 on the gap is 3.
struct ToolbarEntry {
    const char* name;
    int left;
    const char* hint;
    const char* picture;
};

// Left to right; each button 36 x 36 at 3 pixels from the panel's top.
constexpr ToolbarEntry toolbar[] = {
    {"ToolbarButton971", 2, "Cadastra Biblioteca", ":/icons/biblioteca.svg"},
    {"ToolbarButton973", 40, "Cadastra Clientes", ":/icons/clientes.svg"},
    {"ToolbarButton972", 78, "Cadastra Livros", ":/icons/tomaril.svg"},
    {"ToolbarButton975", 116, "Retirada", ":/icons/retirada.svg"},
    {"ToolbarButton976", 154, "Retorno", ":/icons/retorno.svg"},
    {"ToolbarButton974", 192, "Pesquisa", ":/icons/pesquisa.svg"},
    {"ToolbarButton977", 231, "Pesquisa por Comentário", ":/icons/pesquisa-comentario.svg"},
    {"ToolbarButton978", 270, "Faz cópia de segurança dos arquivos em Disquete.", ":/icons/backup.svg"},
    {"ToolbarButton979", 309, "Restaura os arquivos de um Disquete de Backup.", ":/icons/restore.svg"},
    {"ToolbarButton9710", 348, "Termina", ":/icons/termina.svg"},
};

} // namespace

// The application object must exist by now, because qApp is null before that. The value is read at
// each F1, so a later call takes effect at the next press.
void setApplicationHelpFile(const QString& fileName)
{
    qApp->setProperty(helpFileProperty, fileName);
}

TPrincipalForm::TPrincipalForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("PrincipalForm"));
    setWindowTitle(QStringLiteral("Tomaril"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tomaril.svg")));
    setFont(forms::windowFont());

    // The central widget stacks the toolbar panel, fixed at 41 pixels high, above the MDI area,
    // which takes the remaining height.
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panel = new QFrame(client);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setFixedHeight(41);
    layout->addWidget(panel);
    m_mdiArea = new QMdiArea(client);
    m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
    // Children tiled or moved past the edge stay within reach.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_mdiArea);
    setCentralWidget(client);

    // Both must run before the bindings below, which use the action and button members they fill
    // in. buildMenu also gives the actions the parent that item() relies on.
    buildMenu();
    buildToolbar(panel);

    forms::bind(Biblioteca1, &QAction::triggered, this, &TPrincipalForm::Biblioteca1Click);
    forms::bind(ToolbarButton971, &QToolButton::clicked, this, &TPrincipalForm::ToolbarButton971Click);
    forms::bind(Clientes1, &QAction::triggered, this, &TPrincipalForm::Clientes1Click);
    forms::bind(ToolbarButton973, &QToolButton::clicked, this, &TPrincipalForm::ToolbarButton973Click);
    forms::bind(Autores1, &QAction::triggered, this, &TPrincipalForm::Autores1Click);
    forms::bind(Estilos1, &QAction::triggered, this, &TPrincipalForm::Estilos1Click);
    forms::bind(Livros1, &QAction::triggered, this, &TPrincipalForm::Livros1Click);
    forms::bind(ToolbarButton972, &QToolButton::clicked, this, &TPrincipalForm::ToolbarButton972Click);
    forms::bind(Retirada2, &QAction::triggered, this, &TPrincipalForm::Retirada2Click);
    forms::bind(ToolbarButton975, &QToolButton::clicked, this, &TPrincipalForm::ToolbarButton975Click);
    forms::bind(Procura1, &QAction::triggered, this, &TPrincipalForm::Procura1Click);
    forms::bind(ToolbarButton976, &QToolButton::clicked, this, &TPrincipalForm::ToolbarButton976Click);
    forms::bind(Pesquisa1, &QAction::triggered, this, &TPrincipalForm::Pesquisa1Click);
    forms::bind(ToolbarButton974, &QToolButton::clicked, this, &TPrincipalForm::ToolbarButton974Click);
    forms::bind(PorComentrio1, &QAction::triggered, this, &TPrincipalForm::PorComentrio1Click);
    forms::bind(ToolbarButton977, &QToolButton::clicked, this, &TPrincipalForm::ToolbarButton977Click);
    // The entries from here on without a member are looked up by name. item() gives null for a
    // name it does not find, so these texts must match menuTree exactly.
    forms::bind(item("Biblioteca2"), &QAction::triggered, this, &TPrincipalForm::Biblioteca2Click);
    forms::bind(item("Clientes2"), &QAction::triggered, this, &TPrincipalForm::Clientes2Click);
    forms::bind(item("Autor1"), &QAction::triggered, this, &TPrincipalForm::Autor1Click);
    forms::bind(item("Estilos2"), &QAction::triggered, this, &TPrincipalForm::Estilos2Click);
    forms::bind(item("PorTtulo1"), &QAction::triggered, this, &TPrincipalForm::PorTtulo1Click);
    forms::bind(item("PorLocalizao1"), &QAction::triggered, this, &TPrincipalForm::PorLocalizao1Click);
    forms::bind(item("Retiradas1"), &QAction::triggered, this, &TPrincipalForm::Retiradas1Click);
    forms::bind(item("MaisRetirados1"), &QAction::triggered, this, &TPrincipalForm::MaisRetirados1Click);
    forms::bind(item("ClientesemDbitos1"), &QAction::triggered, this, &TPrincipalForm::ClientesemDbitos1Click);
    forms::bind(item("Termina1"), &QAction::triggered, this, &TPrincipalForm::Termina1Click);
    forms::bind(ToolbarButton9710, &QToolButton::clicked, this, &TPrincipalForm::ToolbarButton9710Click);
    forms::bind(item("Ladoalado1"), &QAction::triggered, this, &TPrincipalForm::Ladoalado1Click);
    forms::bind(item("ndice1"), &QAction::triggered, this, &TPrincipalForm::ndice1Click);
    forms::bind(item("Sobre1"), &QAction::triggered, this, &TPrincipalForm::Sobre1Click);

    // The size is set first, so that centring works with the final one.
    resize(547, 493);
    forms::centreOnScreen(this);
}

// Walks menuTree once, creating a QMenu for each submenu and a plain action for each other entry,
// then keeps the actions that other code needs in members.
void TPrincipalForm::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuEntry& entry : menuTree) {
        // A null parent means the entry goes on the menu bar. The search is by type as well as
        // name, so the submenu's action of the same name is not taken for the menu.
        auto* parentMenu = entry.under ? findChild<QMenu*>(QLatin1String(entry.under)) : nullptr;
        const QString caption = QString::fromUtf8(entry.caption);
        QAction* action = nullptr;
        if (isSubmenu(entry.name)) {
            auto* menu = new QMenu(caption, parentMenu ? static_cast<QWidget*>(parentMenu) : bar);
            menu->setObjectName(QLatin1String(entry.name));
            // An open menu receives the key presses itself, so F1 has to be caught there by
            // eventFilter.
            menu->installEventFilter(this);
            action = parentMenu ? parentMenu->addMenu(menu) : bar->addMenu(menu);
        } else {
            action = parentMenu ? parentMenu->addAction(caption) : bar->addAction(caption);
        }
        action->setObjectName(QLatin1String(entry.name));
        // Moves ownership to the main window while the action stays listed in its menu. Without
        // this, item(), which searches direct children only, would not find it.
        action->setParent(this);
    }
    Biblioteca1 = item("Biblioteca1");
    Clientes1 = item("Clientes1");
    Autores1 = item("Autores1");
    Estilos1 = item("Estilos1");
    Livros1 = item("Livros1");
    Retirada2 = item("Retirada2");
    Procura1 = item("Procura1");
    Pesquisa1 = item("Pesquisa1");
    PorComentrio1 = item("PorComentrio1");
    Reinicializa1 = item("Reinicializa1");
}

// Creates the buttons from the table as children of the panel, then finds each by name to fill its
// member. A new button needs a table row, a member and a lookup line here.
void TPrincipalForm::buildToolbar(QWidget* panel)
{
    for (const ToolbarEntry& entry : toolbar) {
        auto* button = forms::place(new QToolButton(panel), entry.name, {entry.left, 3, 36, 36});
        button->setAutoRaise(true);
        button->setIcon(QIcon(QLatin1String(entry.picture)));
        button->setIconSize({32, 32});
        button->setToolTip(QString::fromUtf8(entry.hint));
        // A click on the toolbar leaves the keyboard focus in the field the user was editing.
        button->setFocusPolicy(Qt::NoFocus);
    }
    const auto button = [panel](const char* name) { return panel->findChild<QToolButton*>(QLatin1String(name)); };
    ToolbarButton971 = button("ToolbarButton971");
    ToolbarButton972 = button("ToolbarButton972");
    ToolbarButton973 = button("ToolbarButton973");
    ToolbarButton974 = button("ToolbarButton974");
    ToolbarButton975 = button("ToolbarButton975");
    ToolbarButton976 = button("ToolbarButton976");
    ToolbarButton977 = button("ToolbarButton977");
    ToolbarButton978 = button("ToolbarButton978");
    ToolbarButton979 = button("ToolbarButton979");
    ToolbarButton9710 = button("ToolbarButton9710");
}

// The search is limited to direct children, which works because buildMenu makes the window the
// parent of the actions.
QAction* TPrincipalForm::item(const char* name) const
{
    return findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// The splash deletes itself when closed, so the pointer is cleared at once. A window can be shown
// more than once, and the later calls then find null and do nothing.
void TPrincipalForm::FormShow()
{
    if (SplashForm) {
        SplashForm->close();
        SplashForm = nullptr;
    }
}

void TPrincipalForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    dataset::guarded([this] { FormShow(); });
}

// Closing the main window ends the program at once, without a question and
// without closing the open windows first.
void TPrincipalForm::closeEvent(QCloseEvent* event)
{
    // The close is accepted before the event loop is told to end. The question asked by
    // Termina1Click does not come up on this path.
    event->accept();
    exitProgram();
}

// Tells the event loop to return with code 0. The call itself returns to its caller, so statements
// after it would still run.
void TPrincipalForm::exitProgram()
{
    QCoreApplication::exit(0);
}

// The braces pair the menu action with its toolbar button, so that openOnce disables both and
// neither can open a second window meanwhile.
void TPrincipalForm::Biblioteca1Click()
{
    openOnce<TBibliotecaForm>({Biblioteca1, ToolbarButton971});
}

// Forwards to the menu method, so both controls follow one path; the other toolbar methods do the
// same.
void TPrincipalForm::ToolbarButton971Click()
{
    Biblioteca1Click();
}

void TPrincipalForm::Clientes1Click()
{
    openOnce<TClientesForm>({Clientes1, ToolbarButton973});
}

void TPrincipalForm::ToolbarButton973Click()
{
    Clientes1Click();
}

// Authors have no toolbar button, so the second half of the command is null; the same holds for
// styles below.
void TPrincipalForm::Autores1Click()
{
    openOnce<TAutorForm>({Autores1, nullptr});
}

void TPrincipalForm::Estilos1Click()
{
    openOnce<TEstiloForm>({Estilos1, nullptr});
}

void TPrincipalForm::Livros1Click()
{
    openOnce<TLivroForm>({Livros1, ToolbarButton972});
}

void TPrincipalForm::ToolbarButton972Click()
{
    Livros1Click();
}

void TPrincipalForm::Retirada2Click()
{
    openOnce<TRetiradaForm>({Retirada2, ToolbarButton975});
}

void TPrincipalForm::ToolbarButton975Click()
{
    Retirada2Click();
}

void TPrincipalForm::Procura1Click()
{
    openOnce<TRetornoForm>({Procura1, ToolbarButton976});
}

void TPrincipalForm::ToolbarButton976Click()
{
    Procura1Click();
}

void TPrincipalForm::Pesquisa1Click()
{
    openOnce<TPesquisaForm>({Pesquisa1, ToolbarButton974});
}

void TPrincipalForm::ToolbarButton974Click()
{
    Pesquisa1Click();
}

void TPrincipalForm::PorComentrio1Click()
{
    openOnce<TPesquisaComForm>({PorComentrio1, ToolbarButton977});
}

void TPrincipalForm::ToolbarButton977Click()
{
    PorComentrio1Click();
}

// Each report command only opens its report's preview; it returns when the
// preview closes, and the other commands stay usable meanwhile.
void TPrincipalForm::Biblioteca2Click()
{
    // The report windows are reached through global pointers without a check, so they must have
    // been created before a report command is used.
    RbibliotecaForm->QR1->preview();
}

void TPrincipalForm::Clientes2Click()
{
    RClienteForm->QR1->preview();
}

void TPrincipalForm::Autor1Click()
{
    RAutorForm->QR1->preview();
}

void TPrincipalForm::Estilos2Click()
{
    REstilosForm->QR1->preview();
}

void TPrincipalForm::PorTtulo1Click()
{
    RLivroForm->QR1->preview();
}

void TPrincipalForm::PorLocalizao1Click()
{
    RLivroLForm->QR1->preview();
}

void TPrincipalForm::Retiradas1Click()
{
    RRetiradaForm->QR1->preview();
}

void TPrincipalForm::MaisRetirados1Click()
{
    RMaisRetiradoForm->QR1->preview();
}

void TPrincipalForm::ClientesemDbitos1Click()
{
    RClientesFreqForm->QR1->preview();
}

// The confirmation belongs to this command and, through ToolbarButton9710Click, to the toolbar
// button. A refusal leaves everything as it is.
void TPrincipalForm::Termina1Click()
{
    if (Confirma(QStringLiteral("Deseja sair do TOMARIL?")))
        exitProgram();
}

void TPrincipalForm::ToolbarButton9710Click()
{
    Termina1Click();
}

void TPrincipalForm::Ladoalado1Click()
{
    tileHorizontally(*m_mdiArea);
}

void TPrincipalForm::ndice1Click()
{
    showHelp(*this, QStringLiteral("tomaril.hlp"));
}

// Runs the one shared dialog modally: exec() returns when it closes, and the same object serves
// the next time.
void TPrincipalForm::Sobre1Click()
{
    SobreForm->exec();
}

// F1 while one of the menus is open opens the help file at its contents.
bool TPrincipalForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first, because the cast to QKeyEvent is valid only for key events.
    // The last test limits the shortcut to menus among the watched objects.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1
        && qobject_cast<QMenu*>(watched)) {
        dataset::guarded([this] { showHelp(*this, qApp->property(helpFileProperty).toString()); });
        // Returning true stops the key here, so the menu does not handle it too.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
