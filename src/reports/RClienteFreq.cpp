/*
 * Lays out the frequent borrowers report and switches the borrower table's index around it:
 * counter order before a run, name order after printing. The index belongs to the shared table, so
 * other users of that table see the switch too.
 */
#include "RClienteFreq.h"

#include <data/DataModuloForm.h>

TRClientesFreqForm* RClientesFreqForm = nullptr;

namespace {

using reports::line;

// Contador, the loan count, is the field that the report is ordered by. Cidade bypasses line()
// because its caption top, 8.20, differs from its field top, 8.47.
const reports::ReportDefinition definition{
    "Cliente", "Clientes Frequentes", "Relatório Clientes mais frequentes", reports::usualDateTimeLeft, 25.40,
    {
        line("Nome", 0.00, 0.00, "Nome", 16.93),
        line("Qtd. de Retiradas", 87.58, 0.00, "Contador", 118.00),
        line("Endereço", 0.00, 4.23, "Endereco", 16.93),
        line("Bairro", 87.58, 4.23, "Bairro", 118.53),
        {"Cidade", 0.53, 8.20, "Cidade", 16.93, 8.47},
        line("UF", 87.58, 8.47, "UF", 118.53),
        line("CEP", 0.00, 12.70, "Cep", 16.93),
        line("CGC", 44.45, 12.70, "CGC", 52.92),
        line("Nascimento", 87.58, 12.70, "Nascimento", 118.53),
        line("Telefone", 0.00, 16.93, "Telefone", 16.93),
        line("Fax", 44.45, 16.93, "Fax", 52.92),
        line("E-Mail", 87.58, 16.93, "E-mail", 118.53),
        line("Cadastro", 148.70, 16.93, "Cadastro", 165.10),
    }};

} // namespace

TRClientesFreqForm::TRClientesFreqForm()
    : ReportHostForm("RClientesFreqForm", definition)
{
    onBeforePrint([this] { QR1BeforePrint(); });
    onAfterPrint([this] { QR1AfterPrint(); });
}

void TRClientesFreqForm::QR1BeforePrint()
{
    // Has to happen before the run reads any record, as the detail band follows the table's
    // current order.
    DataModulo->Cliente.setIndexName(QStringLiteral("iContador"));
}

// Only a finished printing run puts the name order back; a preview leaves
// the borrowers in counter order.
void TRClientesFreqForm::QR1AfterPrint()
{
    DataModulo->Cliente.setIndexName(QStringLiteral("inome"));
}
