/*
 * Builds the window for returning books, which shows the current loan and acts on it. The
 * navigator and the two search dialogs choose the loan, and the confirm button hands the data
 * module to returnCurrentLoan, so the shared position in the loan table is what links choosing to
 * returning. The book's title and the borrower's name come from two further tables, LivroP and
 * ClienteP, which FormShow opens and FormClose closes.
 */
#include "Retorno.h"

#include "BuscaCliente2.h"
#include "BuscaTitulo2.h"
#include "RecordControls.h"

#include <data/DataModuloForm.h>
#include <data/LoanReturn.h>
#include <data/Rotinas.h>
#include <dbwidgets/DBEdit.h>
#include <dbwidgets/DBNavigator.h>
#include <forms/Bind.h>
#include <forms/FormLayout.h>

#include <QIcon>
#include <QPushButton>

namespace {

// Display only: nothing in the window changes a loan.
dbwidgets::DBEdit* shownField(
    QWidget* parent, const char* name, QPoint topLeft, int width, dataset::DataSource& source, const QString& field)
{
    // A disabled edit takes no focus either, so the keyboard passes over it.
    dbwidgets::DBEdit* edit = records::addDBEdit(parent, name, topLeft, width, source, field);
    edit->setEnabled(false);
    return edit;
}

} // namespace

TRetornoForm::TRetornoForm(QMdiArea* area, const OpenOnceCommand& command)
    : ChildForm(
        area, command, {"RetornoForm", QStringLiteral("Retorno"), {380, 170}, QStringLiteral(":/icons/retorno.svg")})
{
    dataset::DataSource& loans = DataModulo->dsRETIRADA;
    addLabels(); // first, so that the controls lie above them

    // Only moves are offered, so browsing cannot insert, edit or delete a loan.
    DBNavigator1 = records::addNavigator(this, loans,
        dbwidgets::DBNavigator::First | dbwidgets::DBNavigator::Prior | dbwidgets::DBNavigator::Next
            | dbwidgets::DBNavigator::Last,
        false, 33);
    DBEdit3 = shownField(this, "DBEdit3", {80, 91}, 64, loans, QStringLiteral("DataRetirada"));
    DBEdit4 = shownField(this, "DBEdit4", {232, 91}, 64, loans, QStringLiteral("DataEntrega"));
    DBEdit5 = shownField(this, "DBEdit5", {80, 118}, 64, loans, QStringLiteral("Valor"));
    // These two read LivroP and ClienteP instead of the loan, and so depend on FormShow having
    // opened those tables.
    DBEdit6 = shownField(this, "DBEdit6", {40, 64}, 257, DataModulo->dsLIVROP, QStringLiteral("Título"));
    DBEdit7 = shownField(this, "DBEdit7", {40, 40}, 257, DataModulo->dsCLIENTEP, QStringLiteral("Nome"));
    BitBtn1 = records::addSearchButton(this, "BitBtn1", {301, 64, 23, 21});
    BitBtn2 = records::addSearchButton(this, "BitBtn2", {301, 41, 23, 21});
    BitBtn3 = forms::addGlyphButton(this, "BitBtn3", QStringLiteral("Confirma"), QStringLiteral(":/icons/visto.svg"),
                                    {0, 144, 75, 25});
    // Lets Enter press the button while it has the focus; Qt turns this on by itself only inside a
    // QDialog.
    BitBtn3->setAutoDefault(true);
    // Only the buttons need an order, since the edits are disabled.
    records::setTabOrder({BitBtn1, BitBtn2, BitBtn3});

    forms::bind(BitBtn1, &QPushButton::clicked, this, &TRetornoForm::BitBtn1Click);
    forms::bind(BitBtn2, &QPushButton::clicked, this, &TRetornoForm::BitBtn2Click);
    forms::bind(BitBtn3, &QPushButton::clicked, this, &TRetornoForm::BitBtn3Click);

    showChild();
}

void TRetornoForm::addLabels()
{
    forms::addLabel(this, "Label1", QStringLiteral("Data Retirada"), {8, 97});
    forms::addLabel(this, "Label2", QStringLiteral("Data Entrega"), {162, 97});
    forms::addLabel(this, "Label3", QStringLiteral("Valor"), {48, 121});
    forms::addLabel(this, "Label4", QStringLiteral("Livro"), {6, 71});
    forms::addLabel(this, "Label5", QStringLiteral("Cliente"), {-1, 46});
}

void TRetornoForm::FormShow()
{
    DataModulo->LivroP.open();
    DataModulo->ClienteP.open();
}

void TRetornoForm::FormClose()
{
    DataModulo->LivroP.close();
    DataModulo->ClienteP.close();
}

// The result of exec is not used: a find takes effect through the shared loan table, whose current
// record the window shows.
void TRetornoForm::BitBtn1Click()
{
    BuscaTitulo2Form->exec();
}

void TRetornoForm::BitBtn2Click()
{
    BuscaCliente2Form->exec();
}

// Answering no leaves the loan as it is. After a yes, the loan returned is the one current in the
// data module at that moment; no key is passed along.
void TRetornoForm::BitBtn3Click()
{
    if (!Confirma(QStringLiteral("Confirma o Retorno deste Livro?")))
        return;
    returnCurrentLoan(*DataModulo);
}
