/*
 * Lays out the report of the library's own record; it needs no index handler and prints in the
 * table's current order.
 */
#include "Rbiblioteca.h"

TRbibliotecaForm* RbibliotecaForm = nullptr;

namespace {

using reports::line;

// The date and time start at 160.87 instead of the usual 158.75.
const reports::ReportDefinition definition{
    "Biblioteca", "Biblioteca", "Relatório Biblioteca", 160.87, 23.28,
    {
        line("Nome", 4.23, 2.12, "Nome", 21.17),
        line("Endereço", 4.23, 6.35, "Endereco", 21.17),
        line("Bairro", 4.23, 10.58, "Bairro", 21.17),
        line("Cidade", 69.85, 10.58, "Cidade", 84.67),
        line("UF", 137.58, 10.58, "UF", 145.52),
        line("CEP", 4.23, 14.82, "CEP", 21.17),
    }};

} // namespace

TRbibliotecaForm::TRbibliotecaForm()
    : ReportHostForm("RbibliotecaForm", definition)
{
}
