/*
 * Builds the catalogue window, whose controls are bound to dsLIVRO, with dsAUTOR and dsESTILO
 * supplying the lists of the combos. Two local helpers make the bound edits and the name combos;
 * the constructor places them at fixed positions, sets the tab order by hand and then connects the
 * navigator and the search button. The search moves the table Livro from within its own dialog.
 */
#include "Livro.h"

#include "BuscaTitulo.h"
#include "RecordControls.h"

#include <data/DataModuloForm.h>
#include <dbwidgets/DBEdit.h>
#include <dbwidgets/DBLookupComboBox.h>
#include <dbwidgets/DBNavigator.h>
#include <dbwidgets/DBRichEdit.h>
#include <dbwidgets/LookupCombo.h>
#include <forms/Bind.h>
#include <forms/FormLayout.h>

#include <QPalette>
#include <QPushButton>

namespace {

// Fixes the data source to dsLIVRO, so callers name just the field.
dbwidgets::DBEdit* bookEdit(QWidget* parent, const char* name, QPoint topLeft, int width, const QString& field)
{
    return records::addDBEdit(parent, name, topLeft, width, DataModulo->dsLIVRO, field);
}

// Two sources meet in this combo: `field` belongs to the book in dsLIVRO, while `list` and
// `listField` supply the entries to choose from.
dbwidgets::DBLookupComboBox* nameCombo(QWidget* parent, const char* name, const QString& field,
    dataset::DataSource* list, const QString& listField, const QRect& geometry)
{
    auto* combo = forms::place(new dbwidgets::DBLookupComboBox(parent), name, geometry);
    combo->setDataSource(&DataModulo->dsLIVRO);
    combo->setDataField(field);
    combo->setListSource(list);
    combo->setListField(listField);
    return combo;
}

} // namespace

TLivroForm::TLivroForm(QMdiArea* area, const OpenOnceCommand& command)
    : ChildForm(
        area, command, {"LivroForm", QStringLiteral("Livros"), {423, 221}, QStringLiteral(":/icons/tomaril.svg")})
{
    // Placed directly on the window as a 33-pixel strip, with the navigator's own delete
    // confirmation turned off.
    DBNavigator1 = records::addNavigator(this, DataModulo->dsLIVRO, records::allNavigatorButtons, false, 33);
    addLabels(); // first, so that the controls lie above them

    DBEdit1 = bookEdit(this, "DBEdit1", {66, 41}, 124, QStringLiteral("Localizacao"));
    DBLookupComboBox1 = nameCombo(this, "DBLookupComboBox1", QStringLiteral("NomeAutor"), &DataModulo->dsAUTOR,
        QStringLiteral("Autor"), {240, 40, 177, 21});
    DBEdit4 = bookEdit(this, "DBEdit4", {66, 67}, 289, QStringLiteral("Título"));
    DBEdit4->setMaxLength(40);
    DBEdit5 = bookEdit(this, "DBEdit5", {66, 91}, 288, QStringLiteral("Tradutor"));
    DBEdit5->setMaxLength(40);
    DBEdit6 = bookEdit(this, "DBEdit6", {65, 115}, 289, QStringLiteral("Editora"));
    DBEdit6->setMaxLength(40);

    // The style code combo lies under the style name combo, which leaves a
    // strip of it visible: it is reached from "Aquisição" by the keyboard.
    RX02 = forms::place(new dbwidgets::LookupCombo(this), "RX02", {66, 141, 81, 21});
    // Works on the style's code: CEstilo of the book is matched with Codigo of the style, and the
    // list displays the name from Estilo.
    RX02->setDataSource(&DataModulo->dsLIVRO);
    RX02->setDataField(QStringLiteral("CEstilo"));
    RX02->setLookupSource(&DataModulo->dsESTILO);
    RX02->setLookupField(QStringLiteral("Codigo"));
    RX02->setLookupDisplay(QStringLiteral("Estilo"));
    // Must be made after RX02, since a later sibling lies on top. RX02 spans 66 to 146 across and
    // this one 64 to 144, so 2 pixels of RX02 show at the right, and 1 at the top.
    DBLookupComboBox2 = nameCombo(this, "DBLookupComboBox2", QStringLiteral("NomeEstilo"), &DataModulo->dsESTILO,
        QStringLiteral("Estilo"), {64, 142, 81, 21});
    // Style names are longer than the two boxes are wide; their lists are not.
    RX02->setListFitsEntries(true);
    DBLookupComboBox2->setListFitsEntries(true);
    DBEdit2 = bookEdit(this, "DBEdit2", {210, 141}, 64, QStringLiteral("Aquisicao"));

    DBRichEdit1 = forms::place(new dbwidgets::DBRichEdit(this), "DBRichEdit1", {66, 168, 249, 49});
    DBRichEdit1->setDataSource(&DataModulo->dsLIVRO);
    DBRichEdit1->setDataField(QStringLiteral("Comentarios"));
    DBRichEdit1->setMaxLength(100);

    // The on-loan flag changes only through loans and returns.
    DBEdit3 = bookEdit(this, "DBEdit3", {330, 141}, 71, QStringLiteral("Retirada"));
    DBEdit3->setEnabled(false);
    // Gives the disabled edit the button colour as its background. setColor() without a colour
    // group changes all groups, the disabled one included.
    QPalette buttonFace = DBEdit3->palette();
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    DBEdit3->setPalette(buttonFace);

    // Sits on the title's row: that edit ends at 66 + 289 = 355, 5 pixels before the button.
    BitBtn1 = records::addSearchButton(this, "BitBtn1", {360, 69, 24, 20});

    // Set by hand because the order of making differs: the navigator was made first and RX02
    // before DBLookupComboBox2, yet here RX02 comes after the acquisition date. Tab passes over
    // DBEdit3 while it is disabled.
    records::setTabOrder({DBEdit1, DBLookupComboBox1, DBEdit4, DBEdit5, DBEdit6, DBLookupComboBox2, DBEdit2, RX02,
        DBRichEdit1, DBEdit3, DBNavigator1, BitBtn1});

    // DBEdit1KeyPress and DBEdit5KeyPress; the name combos keep Enter to themselves.
    useEnterKeyRule({DBEdit1, DBEdit4, DBEdit2, RX02, DBRichEdit1, DBEdit5, DBEdit6});
    forms::bind(DBNavigator1, &dbwidgets::DBNavigator::clicked, this, &TLivroForm::DBNavigator1Click);
    forms::bind(BitBtn1, &QPushButton::clicked, this, &TLivroForm::BitBtn1Click);

    showChild();
}

// Positions are fixed here, not derived from the controls, so moving a control means moving its
// label too.
void TLivroForm::addLabels()
{
    forms::addLabel(this, "Label1", QStringLiteral("Localização"), {2, 47});
    forms::addLabel(this, "Label2", QStringLiteral("Autor"), {204, 44});
    forms::addLabel(this, "Label3", QStringLiteral("Título"), {26, 73});
    forms::addLabel(this, "Label4", QStringLiteral("Tradutor"), {16, 96});
    forms::addLabel(this, "Label5", QStringLiteral("Editora"), {24, 120});
    forms::addLabel(this, "Label6", QStringLiteral("Estilo"), {32, 148});
    forms::addLabel(this, "Label7", QStringLiteral("Aquisição"), {154, 147});
    forms::addLabel(this, "Label8", QStringLiteral("Comentários"), {2, 168});
    forms::addLabel(this, "Label9", QStringLiteral("Retirado"), {282, 147});
}

void TLivroForm::DBNavigator1Click()
{
    DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TLivroForm::BitBtn1Click()
{
    // Returns once the dialog is closed. A search has by then moved Livro, and since it ends as
    // cancelled too, the result tells nothing.
    BuscaTituloForm->exec();
}
