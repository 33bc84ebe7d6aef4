/*
 * Builds the window for author names: one edit on the field Autor and a navigator strip share the
 * data source dsAUTOR, so the edit shows the record the navigator moves to.
 */
#include "Autor.h"

#include "RecordControls.h"

#include <data/DataModuloForm.h>
#include <dbwidgets/DBEdit.h>

TAutorForm::TAutorForm(QMdiArea* area, const OpenOnceCommand& command)
    : ChildForm(
        area, command, {"AutorForm", QStringLiteral("Autores"), {322, 84}, QStringLiteral(":/icons/tomaril.svg")})
{
    dataset::DataSource& source = DataModulo->dsAUTOR;

    // Made in the tab order.
    DBEdit1 = records::addDBEdit(this, "DBEdit1", {48, 48}, 244, source, QStringLiteral("Autor"));
    // 33 is the strip's height along the window's top.
    DBNavigator1 = records::addNavigator(this, source, records::allNavigatorButtons, false, 33);
    records::addLabelBefore(this, "Label1", QStringLiteral("Autor"), DBEdit1);

    showChild();
}
