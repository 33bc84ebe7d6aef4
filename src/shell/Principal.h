#pragma once

#include <forms/OpenOnceCommand.h>

#include <QMainWindow>

class QAction;
class QMdiArea;
class QToolButton;

// The main window: the MDI frame with the menu bar and the toolbar.
class TPrincipalForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TPrincipalForm(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdiArea; }

    // The controls that other windows enable again when they close.
    QAction* Biblioteca1;
    QAction* Clientes1;
    QAction* Autores1;
    QAction* Estilos1;
    QAction* Livros1;
    QAction* Retirada2;
    QAction* Procura1;
    QAction* Pesquisa1;
    QAction* PorComentrio1;
    QAction* Reinicializa1;
    QToolButton* ToolbarButton971;
    QToolButton* ToolbarButton972;
    QToolButton* ToolbarButton973;
    QToolButton* ToolbarButton974;
    QToolButton* ToolbarButton975;
    QToolButton* ToolbarButton976;
    QToolButton* ToolbarButton977;
    QToolButton* ToolbarButton978;
    QToolButton* ToolbarButton979;
    QToolButton* ToolbarButton9710;

    void Biblioteca1Click();
    void ToolbarButton971Click();
    void Clientes1Click();
    void ToolbarButton973Click();
    void Autores1Click();
    void Estilos1Click();
    void Livros1Click();
    void ToolbarButton972Click();
    void Retirada2Click();
    void ToolbarButton975Click();
    void Procura1Click();
    void ToolbarButton976Click();
    void Pesquisa1Click();
    void ToolbarButton974Click();
    void PorComentrio1Click();
    void ToolbarButton977Click();
    void Biblioteca2Click();
    void Clientes2Click();
    void Autor1Click();
    void Estilos2Click();
    void PorTtulo1Click();
    void PorLocalizao1Click();
    void Retiradas1Click();
    void MaisRetirados1Click();
    void ClientesemDbitos1Click();
    void Termina1Click();
    void ToolbarButton9710Click();
    void Ladoalado1Click();
    void ndice1Click();
    void Sobre1Click();

    // Opens a window of an open-once command: creates it (it shows itself as
    // an MDI child) and then disables the command; the window enables the
    // command again when it closes. A window that fails to build leaves the
    // command available.
    template <typename Form>
    void openOnce(const OpenOnceCommand& command)
    {
        new Form(m_mdiArea, command); // owned by the MDI area it shows itself in
        command.disable();
    }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void buildMenu();
    void buildToolbar(QWidget* panel);
    QAction* item(const char* name) const;
    void exitProgram();

    QMdiArea* m_mdiArea;
};

extern TPrincipalForm* PrincipalForm;

// The help file that F1 in an open menu opens: an application setting, made
// once at start-up.
void setApplicationHelpFile(const QString& fileName);
