/*
 * Offers to set the statistics counters to zero, guarded by a tick box and a confirmation. The
 * dialog stays open after the reset and is left through the cancel button or the close box.
 */
#include "Reinicializa.h"

#include <data/DataModuloForm.h>
#include <data/Rotinas.h>
#include <forms/Bind.h>
#include <forms/FormLayout.h>

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QPushButton>

// Null at first; the constructor does not set it.
TReinicializaForm* ReinicializaForm = nullptr;

TReinicializaForm::TReinicializaForm(QWidget* mainWindow)
    : CommandDialog(mainWindow)
{
    setObjectName(QStringLiteral("ReinicializaForm"));
    setWindowTitle(QStringLiteral("Reinicializa"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tomaril.svg")));
    setFixedSize(310, 79);

    Panel1 = forms::place(new QFrame(this), "Panel1", {8, 8, 289, 33});
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // A child of the panel, so its position counts from the panel's corner, not the window's.
    CB5 = forms::place(new QCheckBox(QStringLiteral("Zera Contadores de Estatísticas"), Panel1), "CB5", {8, 8, 257, 17});
    BitBtn1 = addButton("BitBtn1", QStringLiteral("Ok"), QStringLiteral(":/icons/visto.svg"), {8, 48, 75, 25});
    BitBtn2 = addButton("BitBtn2", QStringLiteral("Cancela"), QStringLiteral(":/icons/proibido.svg"), {88, 48, 75, 25});
    forms::bind(BitBtn1, &QPushButton::clicked, this, &TReinicializaForm::BitBtn1Click);
    forms::bind(BitBtn2, &QPushButton::clicked, this, &TReinicializaForm::BitBtn2Click);

    forms::centreOnScreen(this);
}

void TReinicializaForm::BitBtn1Click()
{
    // Unticked, the button does nothing and gives no message.
    if (!CB5->isChecked())
        return;
    if (!Confirma(QStringLiteral("Todos os Contadores de Estatísticas serão Zerados. Confirma?")))
        return;
    DataModulo->resetCounters();
}

void TReinicializaForm::BitBtn2Click()
{
    // close() enables the control again through closeEvent; doing it twice changes nothing.
    enableCommand();
    close();
}
