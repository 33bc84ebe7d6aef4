/*
 * Lays out the borrowers report as captions and fields for the shared host form, and puts the
 * borrower table in name order before each run.
 */
#include "RCliente.h"

#include <data/DataModuloForm.h>

TRClienteForm* RClienteForm = nullptr;

namespace {

using reports::line;

// Cidade is written out in full because its caption and field have different tops, 8.20 and 8.47,
// while line() gives both the same one.
const reports::ReportDefinition definition{
    "Cliente", "Clientes", "Relatório Clientes por nome", reports::usualDateTimeLeft, 25.40,
    {
        line("Nome", 0.00, 0.00, "Nome", 16.93),
        line("Endereço", 0.00, 4.23, "Endereco", 16.93),
        line("Bairro", 87.58, 4.23, "Bairro", 107.95),
        {"Cidade", 0.53, 8.20, "Cidade", 16.93, 8.47},
        line("UF", 87.58, 8.47, "UF", 107.95),
        line("CEP", 0.00, 12.70, "Cep", 16.93),
        line("CGC", 50.80, 12.70, "CGC", 59.27),
        line("Nascimento", 87.58, 12.70, "Nascimento", 107.95),
        line("Telefone", 0.00, 16.93, "Telefone", 16.93),
        line("Fax", 50.80, 16.93, "Fax", 59.27),
        line("E-Mail", 87.58, 16.93, "E-mail", 107.95),
        line("Cadastro", 144.46, 16.93, "Cadastro", 160.87),
    }};

} // namespace

TRClienteForm::TRClienteForm()
    : ReportHostForm("RClienteForm", definition)
{
    onBeforePrint([this] { QR1BeforePrint(); });
}

void TRClienteForm::QR1BeforePrint()
{
    // The report walks the table in its current order, so the index must be set before the first
    // record is read.
    DataModulo->Cliente.setIndexName(QStringLiteral("inome"));
}
