#include "Rautor.h"

TRAutorForm* RAutorForm = nullptr;

namespace {

// In the table's current order, which is always by name.
const reports::ReportDefinition definition{
    "Autor", "Autores", "Relatório Autores", reports::usualDateTimeLeft, 8.47, {{nullptr, 0, 0, "Autor", 2.12, 2.12}}};

} // namespace

TRAutorForm::TRAutorForm()
    : ReportHostForm("RAutorForm", definition)
{
}
