/*
 * Lays out the books report for the shared host form and puts the book table in title order before
 * each run.
 */
#include "RLivro.h"

#include <data/DataModuloForm.h>

// Stays null until it is assigned from outside; the constructor does not set it, and
// bindToDataModule skips a null form.
TRLivroForm* RLivroForm = nullptr;

namespace {

using reports::line;

const reports::ReportDefinition definition{
    "Livro", "Livros", "Relatório Livros", reports::usualDateTimeLeft, 21.17,
    {
        line("Título", 2.12, 0.00, "Título", 25.66),
        line("Aquisição", 129.12, 0.00, "Aquisicao", 148.17),
        line("Autor", 2.12, 4.23, "NomeAutor", 25.66),
        line("Retirado", 129.12, 4.23, "Retirada", 148.17),
        line("Estilo", 2.12, 8.47, "NomeEstilo", 25.66),
        line("Editora", 129.12, 8.47, "Editora", 148.17),
        line("Localização", 2.12, 12.70, "Localizacao", 25.66),
        line("Tradutor", 129.12, 12.70, "Tradutor", 148.17),
    }};

} // namespace

TRLivroForm::TRLivroForm()
    : ReportHostForm("RLivroForm", definition)
{
    onBeforePrint([this] { QR1BeforePrint(); });
}

void TRLivroForm::QR1BeforePrint()
{
    // Nothing here restores the former index, so the shared book table stays in title order.
    DataModulo->Livro.setIndexName(QStringLiteral("ititulo"));
}
