/*
 * Lays out the report of the most lent books and switches the book table's index around it:
 * counter order before a run, title order after printing. Both handlers act on the shared table,
 * so the order changes for its other users as well.
 */
#include "rMaisRetirado.h"

#include <data/DataModuloForm.h>

TRMaisRetiradoForm* RMaisRetiradoForm = nullptr;

namespace {

using reports::line;

// Contador, the field behind the last caption on the right, is the one that the order goes by.
const reports::ReportDefinition definition{
    "Livro", "Livros mais retirados", "Relatório Livros mais retirados", reports::usualDateTimeLeft, 21.17,
    {
        line("Título", 2.12, 0.00, "Título", 25.66),
        line("Aquisição", 129.12, 0.00, "Aquisicao", 147.64),
        line("Autor", 2.12, 4.23, "NomeAutor", 25.66),
        line("Retirado", 131.23, 4.23, "Retirada", 147.64),
        line("Estilo", 2.12, 8.47, "NomeEstilo", 25.66),
        line("Quantidade de Retiradas", 103.72, 8.47, "Contador", 147.64),
        line("Localização", 2.12, 12.70, "Localizacao", 25.66),
    }};

} // namespace

TRMaisRetiradoForm::TRMaisRetiradoForm()
    : ReportHostForm("RMaisRetiradoForm", definition)
{
    onBeforePrint([this] { QR1BeforePrint(); });
    onAfterPrint([this] { QR1AfterPrint(); });
}

void TRMaisRetiradoForm::QR1BeforePrint()
{
    // Must precede the reading of records, since the report follows the table's current order.
    DataModulo->Livro.setIndexName(QStringLiteral("icontador"));
}

// Only a finished printing run puts the title order back; a preview leaves
// the books in counter order.
void TRMaisRetiradoForm::QR1AfterPrint()
{
    DataModulo->Livro.setIndexName(QStringLiteral("ititulo"));
}
