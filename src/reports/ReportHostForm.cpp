/*
 * Turns a ReportDefinition into a working report: it finds the named table, builds the page header
 * and the detail band, and hands all three to QR1. A form made while the data module exists is
 * bound in its constructor; one made earlier waits for bindToDataModule. The derived forms add
 * only their definition and, where needed, handlers that run before or after printing.
 */
#include "ReportHostForm.h"

#include "RClienteFreq.h"
#include "RCliente.h"
#include "REstilo.h"
#include "RLivro.h"
#include "RLivroL.h"
#include "Rautor.h"
#include "Rbiblioteca.h"
#include "Rretirada.h"
#include "rMaisRetirado.h"

#include <data/DataModuloForm.h>

#include <stdexcept>

namespace {

using report::Band;
using report::Element;

// The page header of every report: 17.73 mm high.
constexpr double pageHeaderHeight = 17.73;
// Shared by the heading and the library's name, which keeps their left edges in line.
constexpr double headingLeft = 1.06;

const report::Font regular10{QStringLiteral("Arial"), 10, false};
const report::Font msSansSerif10{QStringLiteral("MS Sans Serif"), 10, false};

// The match is exact, including case. The name is read as Latin-1 while the definition's captions
// and fields are read as UTF-8, so table names should be plain ASCII. A miss throws, since it
// means a wrong definition and not bad data.
dataset::Table& tableNamed(TDataModulo& module, const char* name)
{
    for (dataset::Table* table : module.TabelasPrincipais())
        if (table->name() == QLatin1String(name))
            return *table;
    throw std::logic_error("a report names a table the data module lacks");
}

Band pageHeader(const reports::ReportDefinition& definition, dataset::Table& library)
{
    Band band(QStringLiteral("QRBand1"), Band::Type::PageHeader, pageHeaderHeight);
    band.add(Element::label(QStringLiteral("QRLabel1"), QString::fromUtf8(definition.heading), headingLeft, 2.12));
    band.add(Element::dateTime(QStringLiteral("QRSysData1"), definition.dateTimeLeft, 2.12));
    // Reads the library's table, not the report's own, so the same name heads every report.
    band.add(Element::dataField(QStringLiteral("QRDBText1"), library, QStringLiteral("Nome"), headingLeft, 6.35));
    band.add(Element::horizontalRule(QStringLiteral("QRShape1"), 0.00, 14.02, 188.12, 2.38));
    return band;
}

// The fields go first and the captions over them: a value long enough to
// reach the next caption on its line is cut cleanly by the caption's white
// box, and no caption's remains run into a value. Captions and fields are
// numbered after the page header's, in the order of the definition.
Band detail(const reports::ReportDefinition& definition, dataset::Table& table)
{
    Band band(QStringLiteral("QRBand2"), Band::Type::Detail, definition.detailHeight);
    // Starts at 1 because the page header already has QRDBText1; the increment comes first, so the
    // first field here is QRDBText2. The twelve lines of the borrowers report give QRDBText2 to
    // QRDBText13.
    int fields = 1;
    for (const reports::DetailLine& line : definition.lines)
        band.add(Element::dataField(
            QStringLiteral("QRDBText%1").arg(++fields), table, QString::fromUtf8(line.field), line.fieldLeft,
            line.fieldTop, line.fieldFace == reports::FieldFace::MsSansSerif ? msSansSerif10 : regular10));
    // Counts captions, not lines: a line without a caption uses up no label number.
    int labels = 1;
    for (const reports::DetailLine& line : definition.lines)
        if (line.caption)
            band.add(Element::label(QStringLiteral("QRLabel%1").arg(++labels), QString::fromUtf8(line.caption),
                                    line.captionLeft, line.captionTop));
    return band;
}

} // namespace

// The definition is kept by reference and read again in bind, so it must outlive the form; the
// derived forms pass constants of static lifetime.
ReportHostForm::ReportHostForm(const char* formName, const reports::ReportDefinition& definition)
    : QR1(new report::Report(this))
    , m_definition(definition)
{
    setObjectName(QLatin1String(formName));
    QR1->setObjectName(QStringLiteral("QR1"));
    QR1->setReportTitle(QString::fromUtf8(definition.reportTitle));
    QR1->setFont(regular10);
    // A table without records gives no printout, not even a page header.
    QR1->setPrintIfEmpty(false);
    if (DataModulo)
        bind(*DataModulo);
}

void ReportHostForm::bind(TDataModulo& module)
{
    dataset::Table& table = tableNamed(module, m_definition.table);
    QR1->setDataSet(&table);
    QR1->setPageHeader(pageHeader(m_definition, module.Biblioteca));
    QR1->setDetail(detail(m_definition, table));
}

void ReportHostForm::onBeforePrint(std::function<void()> handler)
{
    // The bool is left as it came, so a handler cannot call the report off.
    QR1->setBeforePrint([handler = std::move(handler)](report::Report&, bool&) { handler(); });
}

void ReportHostForm::onAfterPrint(std::function<void()> handler)
{
    QR1->setAfterPrint([handler = std::move(handler)](report::Report&) { handler(); });
}

namespace reports {

// DataModulo must be set before this call, as it is dereferenced for each form found. Forms not
// yet made are skipped; they bind themselves in their constructor.
void bindToDataModule()
{
    for (ReportHostForm* form : std::initializer_list<ReportHostForm*>{
             RbibliotecaForm, RAutorForm, REstilosForm, RLivroLForm, RRetiradaForm, RMaisRetiradoForm,
             RClientesFreqForm, RClienteForm, RLivroForm})
        if (form)
            form->bind(*DataModulo);
}

} // namespace reports
