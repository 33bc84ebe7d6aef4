#include "REstilo.h"

TREstilosForm* REstilosForm = nullptr;

namespace {

// In the table's current order, which is always by name.
const reports::ReportDefinition definition{
    "Estilo", "Estilos", "Relatório Estilos", reports::usualDateTimeLeft, 8.47, {{nullptr, 0, 0, "Estilo", 2.12, 2.12}}};

} // namespace

TREstilosForm::TREstilosForm()
    : ReportHostForm("REstilosForm", definition)
{
}
