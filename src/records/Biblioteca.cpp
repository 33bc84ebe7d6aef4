/*
 * Builds the window for the library's name and address. Six edits and a navigator share the data
 * source DS_Biblioteca and so work on the same record. The constructor makes the edits, then the
 * panel with its navigator, then the labels, and shows the window once the signals are connected.
 */
#include "Biblioteca.h"

#include "RecordControls.h"

#include <data/DataModuloForm.h>
#include <dbwidgets/DBEdit.h>
#include <dbwidgets/DBNavigator.h>
#include <forms/Bind.h>

#include <QFrame>

TBibliotecaForm::TBibliotecaForm(QMdiArea* area, const OpenOnceCommand& command)
    : ChildForm(area, command,
        {"BibliotecaForm", QStringLiteral("Biblioteca"), {376, 192}, QStringLiteral(":/icons/biblioteca.svg")})
{
    using dbwidgets::DBNavigator;
    dataset::DataSource& source = DataModulo->DS_Biblioteca;

    // Made in the tab order, which also places the panel that takes no focus.
    DBEdit1 = records::addDBEdit(this, "DBEdit1", {64, 59}, 244, source, QStringLiteral("Nome"));
    DBEdit2 = records::addDBEdit(this, "DBEdit2", {64, 80}, 244, source, QStringLiteral("Endereco"));
    DBEdit3 = records::addDBEdit(this, "DBEdit3", {64, 104}, 184, source, QStringLiteral("Bairro"));
    DBEdit4 = records::addDBEdit(this, "DBEdit4", {64, 128}, 244, source, QStringLiteral("Cidade"));
    DBEdit5 = records::addDBEdit(this, "DBEdit5", {64, 152}, 25, source, QStringLiteral("UF"));
    DBEdit6 = records::addDBEdit(this, "DBEdit6", {120, 152}, 58, source, QStringLiteral("CEP"));
    // These limit what can be typed: 2 letters for the state, and 9 characters for a postal code
    // written as 00000-000.
    DBEdit1->setMaxLength(40);
    DBEdit2->setMaxLength(40);
    DBEdit3->setMaxLength(30);
    DBEdit4->setMaxLength(40);
    DBEdit5->setMaxLength(2);
    DBEdit6->setMaxLength(9);
    Panel1 = records::addTopPanel(this, 36);
    // Without a height the navigator fills the panel inside its frame: 36 pixels less 1 above and
    // 1 below leave 34. The final true makes the navigator confirm a delete.
    DBNavigator1 = records::addNavigator(
        Panel1, source, DBNavigator::Delete | DBNavigator::Edit | DBNavigator::Post | DBNavigator::Cancel, true);

    // Each label takes its position from its edit's geometry, so the edits must exist by now.
    records::addLabelBefore(this, "Label1", QStringLiteral("Nome"), DBEdit1);
    records::addLabelBefore(this, "Label2", QStringLiteral("Endereço"), DBEdit2);
    records::addLabelBefore(this, "Label3", QStringLiteral("Bairro"), DBEdit3);
    records::addLabelBefore(this, "Label4", QStringLiteral("Cidade"), DBEdit4);
    records::addLabelBefore(this, "Label5", QStringLiteral("UF"), DBEdit5);
    records::addLabelBefore(this, "Label6", QStringLiteral("CEP"), DBEdit6);

    useEnterKeyRule({DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6});
    forms::bind(DBNavigator1, &DBNavigator::clicked, this, &TBibliotecaForm::DBNavigator1Click);

    showChild();
}

void TBibliotecaForm::DBNavigator1Click()
{
    DBEdit1->setFocus();
}
