/*
 * Sets up the shared look-up dialog to search the table Cliente through its index inome.
 */
#include "BuscaCliente.h"

#include <data/DataModuloForm.h>

TBuscaClienteForm* BuscaClienteForm = nullptr;

TBuscaClienteForm::TBuscaClienteForm(QWidget* mainWindow)
    : LookupDialog({"BuscaClienteForm", QStringLiteral("Busca Cliente"), [] () -> dataset::Table& { return DataModulo->Cliente; },
                    QStringLiteral("inome")}, mainWindow)
{
}
