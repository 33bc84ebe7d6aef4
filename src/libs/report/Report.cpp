/*
 * Runs a report's generations and hands their pages to a preview window, a printer, a PDF file or
 * memory. Printing, PDF export and in-memory pages all go through generateInto, which drives a
 * GenerationRun in a local event loop, while a preview starts its own run and only waits here for
 * its window to go. Because events are processed meanwhile, other calls can arrive during a run; a
 * shared counter tells whether one is under way.
 */
#include "Report.h"

#include "Generation_p.h"
#include "Page.h"
#include "PagePainter.h"
#include "PreviewWindow.h"

#include <dataset/Table.h>

#include <QApplication>
#include <QEventLoop>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

namespace report {

Report::Report(QObject* parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

Report::~Report()
{
    // The windows hold a reference to this report, so they must go first. A window already
    // destroyed has left a null pointer, which delete ignores.
    for (const QPointer<PreviewWindow>& window : m_previews)
        delete window;
}

Band& Report::setPageHeader(Band band)
{
    m_pageHeader = std::move(band);
    return m_pageHeader;
}

Band& Report::setDetail(Band band)
{
    m_detail = std::move(band);
    return m_detail;
}

void Report::setClock(Clock clock)
{
    // An empty clock is replaced by the system's, so now() has a function to call.
    m_clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); });
}

void Report::beginGenerating()
{
    // Runs may overlap, so the signal marks only the outer edges: 0 to 1 emits true, 1 to 2 and
    // back to 1 emit nothing, 1 to 0 emits false.
    if (m_generating++ == 0)
        Q_EMIT generatingChanged(true);
}

void Report::endGenerating()
{
    if (--m_generating == 0)
        Q_EMIT generatingChanged(false);
}

QWidget* Report::previewParentWidget() const
{
    if (m_previewParent)
        return m_previewParent;
    // The top-level window of the active one, never a preview: closing one
    // preview must not take another with it.
    QWidget* window = QApplication::activeWindow();
    // Climbs until a window has no parent and is no preview. From a dialog over a preview over the
    // main window it reaches the main window; a preview without a parent ends the climb with null.
    while (window && (window->parentWidget() || qobject_cast<PreviewWindow*>(window)))
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

void Report::preview()
{
    if (generating())
        return;
    QPointer<PreviewWindow> window = new PreviewWindow(*this, previewParentWidget());
    std::erase_if(m_previews, [](const QPointer<PreviewWindow>& open) { return open.isNull(); });
    m_previews.push_back(window);
    window->showMaximized();
    Q_EMIT previewOpened(window);
    window->startGeneration();
    // The window owns its pages and lets them go when it closes, whichever
    // preview's wait returns first.
    QEventLoop wait;
    // Destruction, not hiding, ends the wait. With a second preview opened from within this wait,
    // the inner loop has to return before this one can.
    connect(window, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec();
}

bool Report::generateInto(PageSink& sink, const std::function<bool()>& stop)
{
    GenerationRun run(*this, sink);
    QEventLoop loop;
    bool complete = false;
    // Connected before start() so that no signal is missed. If exec() returns without finished,
    // complete stays false.
    connect(&run, &GenerationRun::finished, &loop, [&](bool runComplete) {
        complete = runComplete;
        loop.quit();
    });
    if (stop)
        connect(&run, &GenerationRun::recordPrinted, &loop, [&] {
            if (stop())
                run.stop();
        });
    run.start();
    // exec() returns at once when the application is ending.
    loop.exec();
    // Ends a run still under way when the loop was left because the application is ending.
    run.stop();
    // The run holds an error until the loop is over; rethrowing it here brings it to the caller
    // without crossing Qt's event loop.
    if (run.error())
        std::rethrow_exception(run.error());
    return complete;
}

std::unique_ptr<Document> Report::generate()
{
    auto document = std::make_unique<Document>();
    generateInto(*document);
    return document;
}

int Report::exportPdf(const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(m_reportTitle);
    writer.setCreator(QCoreApplication::applicationName());
    DeviceSink sink(writer);
    generateInto(sink);
    // Callers get the number of pages sent; whether the run reached its end is not passed on.
    return sink.pagesSent();
}

QPrinter& Report::printer()
{
    if (!m_printer) {
        // Without a default printer the first installed one is taken. With none installed,
        // value(0) gives an empty name instead of reading past the list.
        const QPrinterInfo chosen = QPrinterInfo::defaultPrinter().isNull()
            ? QPrinterInfo::printerInfo(QPrinterInfo::availablePrinterNames().value(0))
            : QPrinterInfo::defaultPrinter();
        m_printer = std::make_unique<QPrinter>(chosen, QPrinter::HighResolution);
        m_printer->setCopyCount(1);
        m_printer->setPrintRange(QPrinter::AllPages);
    }
    return *m_printer;
}

bool Report::print(QWidget* window)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return false;
    return print(printer(), window);
}

bool Report::print(QPrinter& target, QWidget* window)
{
    // Explicitly: a generic printer defaults to Letter, and duplex to what
    // its driver says.
    target.setFullPage(true);
    target.setPageSize(QPageSize(QPageSize::A4));
    target.setPageOrientation(QPageLayout::Portrait);
    target.setDuplex(QPrinter::DuplexNone);
    target.setDocName(m_reportTitle);

    // The printer's page numbers count only when a page range was chosen; otherwise the sink gets
    // 0 and 0.
    const bool ranged = target.printRange() == QPrinter::PageRange;
    DeviceSink sink(target, ranged ? target.fromPage() : 0, ranged ? target.toPage() : 0);

    QProgressDialog progress(tr("Imprimindo %1...").arg(m_reportTitle), tr("Cancelar"), 0,
                             m_dataSet && m_dataSet->active() ? m_dataSet->recordCount() : 0, window);
    progress.setObjectName(QStringLiteral("printProgress"));
    progress.setWindowTitle(tr("Imprimindo"));
    progress.setWindowModality(window ? Qt::WindowModal : Qt::NonModal);
    progress.setMinimumDuration(0);
    // Without these two the dialog would reset and hide itself once the value reaches the record
    // count, before the run has reported its end.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();

    int records = 0;
    bool complete = false;
    try {
        complete = generateInto(sink, [&progress, &records] {
            // For a modal progress dialog setValue() also processes events, so a click on cancel
            // can be seen by the very next line.
            progress.setValue(++records);
            return progress.wasCanceled();
        });
    } catch (...) {
        // The job is aborted only if a page has reached the printer; the error then goes on to the
        // caller.
        if (sink.pagesSent() > 0)
            target.abort();
        throw;
    }
    if (!complete) {
        if (sink.pagesSent() > 0)
            target.abort();
        return false;
    }
    if (m_afterPrint)
        m_afterPrint(*this);
    return true;
}

} // namespace report
