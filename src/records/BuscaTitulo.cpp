/*
 * Sets up the shared look-up dialog to search the table Livro through its index ititulo.
 */
#include "BuscaTitulo.h"

#include <data/DataModuloForm.h>

TBuscaTituloForm* BuscaTituloForm = nullptr;

TBuscaTituloForm::TBuscaTituloForm(QWidget* mainWindow)
    : LookupDialog({"BuscaTituloForm", QStringLiteral("Busca Livro"), [] () -> dataset::Table& { return DataModulo->Livro; },
                    QStringLiteral("ititulo")}, mainWindow)
{
}
