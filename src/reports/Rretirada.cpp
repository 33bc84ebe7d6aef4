/*
 * Lays out the loans report for the shared host form; it sets no index, so the loans come in
 * whatever order the table has.
 */
#include "Rretirada.h"

TRRetiradaForm* RRetiradaForm = nullptr;

namespace {

using reports::FieldFace;
using reports::line;

// The name and title that each loan copied, in the table's current order.
const reports::ReportDefinition definition{
    "Retirada", "Retiradas", "Relatório Retiradas", reports::usualDateTimeLeft, 14.82,
    {
        line("Cliente", 2.12, 0.00, "Nome", 14.82),
        line("Retirada", 116.42, 0.00, "DataRetirada", 131.23, FieldFace::MsSansSerif),
        line("Livro", 2.12, 4.23, "Titulo", 14.82, FieldFace::MsSansSerif),
        line("Entrega", 116.42, 4.23, "DataEntrega", 131.23, FieldFace::MsSansSerif),
        line("Valor", 116.42, 8.47, "Valor", 131.23, FieldFace::MsSansSerif),
    }};

} // namespace

// No handler is registered, so a run leaves the loan table's index alone, unlike the book and
// borrower reports.
TRRetiradaForm::TRRetiradaForm()
    : ReportHostForm("RRetiradaForm", definition)
{
}
