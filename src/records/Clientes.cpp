/*
 * Builds the window for borrowers and connects it to the name search. Twelve edits and the
 * navigator share the data source DS_Cliente, so they follow one current record. The search button
 * opens a dialog that moves the table Cliente itself; nothing is passed back to this window.
 */
#include "Clientes.h"

#include "BuscaCliente.h"
#include "RecordControls.h"

#include <data/DataModuloForm.h>
#include <dbwidgets/DBEdit.h>
#include <dbwidgets/DBNavigator.h>
#include <forms/Bind.h>
#include <forms/FormLayout.h>

#include <QFrame>
#include <QPushButton>

TClientesForm::TClientesForm(QMdiArea* area, const OpenOnceCommand& command)
    : ChildForm(
        area, command, {"ClientesForm", QStringLiteral("Clientes"), {450, 230}, QStringLiteral(":/icons/clientes.svg")})
{
    dataset::DataSource& source = DataModulo->DS_Cliente;

    // Made in the tab order, which also places the panel that takes no focus.
    DBEdit1 = records::addDBEdit(this, "DBEdit1", {64, 48}, 244, source, QStringLiteral("Nome"));
    DBEdit2 = records::addDBEdit(this, "DBEdit2", {64, 72}, 244, source, QStringLiteral("Endereco"));
    DBEdit3 = records::addDBEdit(this, "DBEdit3", {64, 96}, 184, source, QStringLiteral("Bairro"));
    DBEdit4 = records::addDBEdit(this, "DBEdit4", {64, 120}, 257, source, QStringLiteral("Cidade"));
    DBEdit5 = records::addDBEdit(this, "DBEdit5", {64, 144}, 25, source, QStringLiteral("UF"));
    DBEdit6 = records::addDBEdit(this, "DBEdit6", {120, 144}, 58, source, QStringLiteral("Cep"));
    // Made between DBEdit6 and DBEdit7 because it stands at the end of their row: the tab order
    // follows the making, not the numbers in the names.
    DBEdit11 = records::addDBEdit(this, "DBEdit11", {208, 144}, 112, source, QStringLiteral("CGC"));
    DBEdit7 = records::addDBEdit(this, "DBEdit7", {64, 168}, 64, source, QStringLiteral("Nascimento"));
    DBEdit8 = records::addDBEdit(this, "DBEdit8", {208, 168}, 64, source, QStringLiteral("Cadastro"));
    DBEdit9 = records::addDBEdit(this, "DBEdit9", {347, 168}, 88, source, QStringLiteral("Telefone"));
    DBEdit10 = records::addDBEdit(this, "DBEdit10", {64, 192}, 88, source, QStringLiteral("Fax"));
    DBEdit12 = records::addDBEdit(this, "DBEdit12", {208, 192}, 228, source, QStringLiteral("E-mail"));
    // The others take longer text, which the field cuts to its size.
    DBEdit5->setMaxLength(2);
    Panel1 = records::addTopPanel(this, 41);
    // Fills the panel inside its 1-pixel frame, so it is 39 pixels high, and confirms a delete
    // itself.
    DBNavigator1 = records::addNavigator(Panel1, source, records::allNavigatorButtons, true);
    // Stands beside the name edit, which ends at 64 + 244 = 308, leaving a gap of 4 pixels. Made
    // after the edits, it also follows them in the tab order.
    BitBtn1 = records::addSearchButton(this, "BitBtn1", {312, 48, 23, 21});

    records::addLabelBefore(this, "Label1", QStringLiteral("Nome"), DBEdit1);
    records::addLabelBefore(this, "Label2", QStringLiteral("Endereço"), DBEdit2);
    records::addLabelBefore(this, "Label3", QStringLiteral("Bairro"), DBEdit3);
    records::addLabelBefore(this, "Label4", QStringLiteral("Cidade"), DBEdit4);
    records::addLabelBefore(this, "Label5", QStringLiteral("UF"), DBEdit5);
    records::addLabelBefore(this, "Label6", QStringLiteral("Cep"), DBEdit6);
    // The caption says CPF, while the edit is bound to the field CGC; a change to one does not
    // carry over to the other.
    records::addLabelBefore(this, "Label11", QStringLiteral("CPF"), DBEdit11);
    records::addLabelBefore(this, "Label7", QStringLiteral("Nascimento"), DBEdit7);
    records::addLabelBefore(this, "Label8", QStringLiteral("Cadastro"), DBEdit8);
    records::addLabelBefore(this, "Label9", QStringLiteral("Telefone"), DBEdit9);
    records::addLabelBefore(this, "Label10", QStringLiteral("Fax"), DBEdit10);
    records::addLabelBefore(this, "Label12", QStringLiteral("E-mail"), DBEdit12);

    // Same order as the edits were made in, with DBEdit11 after DBEdit6.
    useEnterKeyRule({DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit11, DBEdit7, DBEdit8, DBEdit9,
        DBEdit10, DBEdit12});
    forms::bind(DBNavigator1, &dbwidgets::DBNavigator::clicked, this, &TClientesForm::DBNavigator1Click);
    forms::bind(BitBtn1, &QPushButton::clicked, this, &TClientesForm::BitBtn1Click);

    showChild();
}

void TClientesForm::DBNavigator1Click()
{
    DBEdit1->setFocus();
}

void TClientesForm::BitBtn1Click()
{
    // The result is not looked at: the dialog ends as cancelled after a successful search too.
    BuscaClienteForm->exec();
}
