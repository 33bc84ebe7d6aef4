#include "Estilo.h"

#include "RecordControls.h"

#include <data/DataModuloForm.h>
#include <dbwidgets/DBEdit.h>

TEstiloForm::TEstiloForm(QMdiArea* area, const OpenOnceCommand& command)
    : ChildForm(
        area, command, {"EstiloForm", QStringLiteral("Estilos"), {323, 83}, QStringLiteral(":/icons/tomaril.svg")})
{
    dataset::DataSource& source = DataModulo->dsESTILO;

    // Made in the tab order.
    DBEdit1 = records::addDBEdit(this, "DBEdit1", {48, 47}, 244, source, QStringLiteral("Estilo"));
    DBNavigator1 = records::addNavigator(this, source, records::allNavigatorButtons, false, 33);
    records::addLabelBefore(this, "Label1", QStringLiteral("Estilo"), DBEdit1);

    showChild();
}
