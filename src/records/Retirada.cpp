/*
 * Builds the window in which a loan is entered and ties it to the data module's shared tables. The
 * lists and edits write through the loan data source, so what is picked or typed lands in the
 * record being entered, and the navigator inserts, posts or cancels that record. FormShow turns on
 * the two filters and the title order; FormClose drops a pending loan and turns the filters off
 * again. DataModulo must exist before the form is made, because the constructor takes its data
 * sources at once.
 */
#include "Retirada.h"

#include "RecordControls.h"

#include <data/DataModuloForm.h>
#include <data/Rotinas.h>
#include <dbwidgets/DBEdit.h>
#include <dbwidgets/DBNavigator.h>
#include <dbwidgets/LookupCombo.h>
#include <forms/Bind.h>
#include <forms/FormLayout.h>

namespace {

// Each list is bound at both ends: the row picked in list gives its listKey value to the loan's
// keyField, while listDisplay is what the user reads. Picking a book, for example, stores its
// Codigo in Clivro and shows its Título.
dbwidgets::LookupCombo* pickList(QWidget* parent, const char* name, int top, const QString& keyField,
    dataset::DataSource& list, const QString& listKey, const QString& listDisplay)
{
    auto* combo = forms::place(new dbwidgets::LookupCombo(parent), name, {38, top, 203, 21});
    combo->setDataSource(&DataModulo->dsRETIRADA);
    combo->setDataField(keyField);
    combo->setLookupSource(&list);
    combo->setLookupField(listKey);
    combo->setLookupDisplay(listDisplay);
    combo->setDropDownCount(8);
    return combo;
}

} // namespace

// The filters are only set up here, on the loan and book sources; they take effect when FormShow
// activates them.
TRetiradaForm::TRetiradaForm(QMdiArea* area, const OpenOnceCommand& command)
    : ChildForm(
        area, command, {"RetiradaForm", QStringLiteral("Retirada"), {442, 145}, QStringLiteral(":/icons/retirada.svg")})
    , RxDBFilter1(DataModulo->dsRETIRADA, QStringLiteral("Retirada=false"))
    , RxDBFilter2(DataModulo->dsLIVRO, QStringLiteral("Retirada<>True"))
{
    dataset::DataSource& loans = DataModulo->dsRETIRADA;
    addLabels(); // first, so that the controls lie above them

    RxDBLookupCombo1 = pickList(this, "RxDBLookupCombo1", 40, QStringLiteral("Clivro"), DataModulo->dsLIVRO,
        QStringLiteral("Codigo"), QStringLiteral("Título"));
    RxDBLookupCombo2 = pickList(this, "RxDBLookupCombo2", 64, QStringLiteral("CCliente"), DataModulo->DS_Cliente,
        QStringLiteral("Ccodigo"), QStringLiteral("Nome"));
    // Qt's focus chain follows the order of creation unless it is changed, hence DBEdit4 before
    // DBEdit3: the two dates come before the value.
    DBEdit1 = records::addDBEdit(this, "DBEdit1", {80, 94}, 64, loans, QStringLiteral("DataRetirada"));
    DBEdit4 = records::addDBEdit(this, "DBEdit4", {224, 96}, 65, loans, QStringLiteral("DataEntrega"));
    DBEdit3 = records::addDBEdit(this, "DBEdit3", {80, 118}, 64, loans, QStringLiteral("Valor"));
    // There are no buttons for browsing or deleting: from here a loan can only be begun, posted or
    // dropped.
    DBNavigator1 = records::addNavigator(this, loans,
        dbwidgets::DBNavigator::Insert | dbwidgets::DBNavigator::Post | dbwidgets::DBNavigator::Cancel, false, 33);

    // RxDBLookupCombo1KeyPress
    useEnterKeyRule({RxDBLookupCombo1, RxDBLookupCombo2, DBEdit1, DBEdit4, DBEdit3});
    forms::bind(DBNavigator1, &dbwidgets::DBNavigator::clicked, this, &TRetiradaForm::DBNavigator1Click);
    // The %1 stays in the text until pickRefused fills in the code.
    connect(RxDBLookupCombo1, &dbwidgets::LookupCombo::pickRefused, this, [this](const QString& code) {
        pickRefused(QStringLiteral("Este livro não pode ser retirado: o código dele (%1) tem mais de cinco "
                                   "algarismos e não cabe no registro da retirada."),
            code);
    });
    connect(RxDBLookupCombo2, &dbwidgets::LookupCombo::pickRefused, this, [this](const QString& code) {
        pickRefused(QStringLiteral("Este cliente não pode retirar livros: o código dele (%1) tem mais de cinco "
                                   "algarismos e não cabe no registro da retirada."),
            code);
    });

    showChild();
}

// The captions stand at fixed places beside their controls, so a control that moves needs its
// label moved too: "Livro" at top 47 belongs to the list at top 40.
void TRetiradaForm::addLabels()
{
    forms::addLabel(this, "Label1", QStringLiteral("Livro"), {6, 47});
    forms::addLabel(this, "Label2", QStringLiteral("Cliente"), {-1, 70});
    forms::addLabel(this, "Label3", QStringLiteral("Data Retirada"), {8, 100});
    forms::addLabel(this, "Label4", QStringLiteral("Data Entrega"), {154, 100});
    forms::addLabel(this, "Label5", QStringLiteral("Valor"), {48, 121});
}

// A pick while no loan is being entered writes nothing anyway: no notice then.
void TRetiradaForm::pickRefused(const QString& notice, const QString& code) const
{
    if (DataModulo->Retirada.isEditing())
        dataset::guarded([&] { Mensagem(notice.arg(code)); });
}

// The filters first, so that the book table stands on the first book not on
// loan in the order it had; only then the title order.
void TRetiradaForm::FormShow()
{
    RxDBFilter1.setActive(true);
    RxDBFilter2.setActive(true);
    // FormClose does not undo this order; the book table keeps it after the window closes.
    DataModulo->Livro.setIndexName(QStringLiteral("iTitulo"));
}

void TRetiradaForm::DBNavigator1Click()
{
    // RxDBFilter2 hides the books on loan, so a count of zero means that none is left to lend, not
    // that the library has no books.
    if (DataModulo->Livro.recordCount() != 0)
        return;
    Mensagem(QStringLiteral("Não existem livros para serem retirados."));
    DataModulo->Retirada.cancel();
}

// The loan being entered is dropped, never posted; switching the book
// filter off settles a book edit left pending in another window.
void TRetiradaForm::FormClose()
{
    // The cancel has to come before the filters change: switching a filter can settle an edit
    // still pending in its table, which would keep the unfinished loan.
    DataModulo->Retirada.cancel();
    RxDBFilter1.setActive(false);
    RxDBFilter2.setActive(false);
}
