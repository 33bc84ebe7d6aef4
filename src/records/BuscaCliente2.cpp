/*
 * Sets up the shared look-up dialog to search the table Retirada, not Cliente, through the index
 * inome.
 */
#include "BuscaCliente2.h"

#include <data/DataModuloForm.h>

TBuscaCliente2Form* BuscaCliente2Form = nullptr;

TBuscaCliente2Form::TBuscaCliente2Form(QWidget* mainWindow)
    : LookupDialog({"BuscaCliente2Form", QStringLiteral("Busca Cliente"), [] () -> dataset::Table& { return DataModulo->Retirada; },
                    QStringLiteral("inome")}, mainWindow)
{
}
