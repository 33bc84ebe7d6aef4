/*
 * Sets up the shared look-up dialog to search the table Retirada through its index ititulo.
 */
#include "BuscaTitulo2.h"

#include <data/DataModuloForm.h>

TBuscaTitulo2Form* BuscaTitulo2Form = nullptr;

TBuscaTitulo2Form::TBuscaTitulo2Form(QWidget* mainWindow)
    : LookupDialog({"BuscaTitulo2Form", QStringLiteral("Busca Livro"), [] () -> dataset::Table& { return DataModulo->Retirada; },
                    QStringLiteral("ititulo")}, mainWindow)
{
}
