/*
 * Lays out the books report by location for the shared host form, with the location as the first
 * field of each record, and orders the book table to match before each run.
 */
#include "RLivroL.h"

#include <data/DataModuloForm.h>

TRLivroLForm* RLivroLForm = nullptr;

namespace {

using reports::line;

const reports::ReportDefinition definition{
    "Livro", "Livros por Localização", "Relatório Livros por Localização", reports::usualDateTimeLeft, 21.17,
    {
        line("Localização", 2.12, 0.00, "Localizacao", 25.66),
        line("Aquisição", 129.12, 0.00, "Aquisicao", 148.17),
        line("Título", 2.12, 4.23, "Título", 25.66),
        line("Retirado", 129.12, 4.23, "Retirada", 148.17),
        line("Autor", 2.12, 8.47, "NomeAutor", 25.66),
        line("Editora", 129.12, 8.47, "Editora", 148.43),
        line("Estilo", 2.12, 12.70, "NomeEstilo", 25.66),
        line("Tradutor", 129.12, 12.70, "Tradutor", 148.17),
    }};

} // namespace

TRLivroLForm::TRLivroLForm()
    : ReportHostForm("RLivroLForm", definition)
{
    // The handler is only stored here; it touches DataModulo when a report runs, so the form can
    // be made before the data module exists.
    onBeforePrint([this] { QR1BeforePrint(); });
}

// The location order stays after the report, printed or not.
void TRLivroLForm::QR1BeforePrint()
{
    DataModulo->Livro.setIndexName(QStringLiteral("ilocalizacao"));
}
