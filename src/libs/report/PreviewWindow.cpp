/*
 * Shows a report's pages in a window while they are still being generated, and lets the user page,
 * zoom, print, save and load them. A GenerationRun sends pages straight into m_document, whose
 * pageAdded signal shows the first page and updates the commands for later ones. showPage expands
 * one page and gives it to the view together with m_painter, which is built for the current
 * document's format. setDocument swaps the document and drops everything tied to the old one, and
 * updateCommands brings buttons and status text in line after each change.
 */
#include "PreviewWindow.h"

#include "Generation_p.h"
#include "PagePainter.h"
#include "PageView_p.h"
#include "Report.h"

#include <dataset/Errors.h>

#include <QAction>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace report {

namespace {

// saveAs offers both filters and compares the chosen one with this exact text to pick the file
// suffix.
const QString pdfFilter = QStringLiteral("Documento PDF (*.pdf)");
const QString pageFileFilter = QStringLiteral("Páginas de relatório (*.rel)");

bool isPdfName(const QString& path)
{
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

} // namespace

PreviewWindow::PreviewWindow(Report& report, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , m_report(report)
{
    setObjectName(QStringLiteral("reportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(report.reportTitle().isEmpty() ? tr("Visualização do relatório")
                                                  : tr("Visualização - %1").arg(report.reportTitle()));

    m_scroll = new QScrollArea(this);
    m_view = new PageView(m_scroll);
    m_scroll->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    setCentralWidget(m_scroll);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("pageStatus"));
    statusBar()->addWidget(m_status);

    // The status label and the actions must exist before setDocument, which ends in updateCommands
    // and uses them all. The empty document means later code can use m_document without testing
    // for null.
    createCommands();
    setDocument(std::make_unique<Document>());
    connect(&m_report, &Report::generatingChanged, this, &PreviewWindow::updateCommands);
}

PreviewWindow::~PreviewWindow()
{
    // The run stops with its window; its pages go with the document.
    delete m_run;
}

QAction* PreviewWindow::addCommand(const QString& name, const QString& text, const QKeySequence& key)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setToolTip(text);
    // Commands without a key pass an empty sequence and get no shortcut.
    if (!key.isEmpty())
        action->setShortcut(key);
    return action;
}

void PreviewWindow::createCommands()
{
    QToolBar* tools = addToolBar(tr("Visualização"));
    tools->setObjectName(QStringLiteral("previewTools"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto icon = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };

    QAction* fit = addCommand(QStringLiteral("zoomFit"), tr("Página inteira"), {});
    QAction* actual = addCommand(QStringLiteral("zoom100"), tr("100 %"), {});
    QAction* width = addCommand(QStringLiteral("zoomWidth"), tr("Largura da página"), {});
    connect(fit, &QAction::triggered, this, [this] { setZoom(Zoom::Fit); });
    connect(actual, &QAction::triggered, this, [this] { setZoom(Zoom::Actual); });
    connect(width, &QAction::triggered, this, [this] { setZoom(Zoom::Width); });
    tools->addActions({fit, actual, width});
    tools->addSeparator();

    m_first = addCommand(QStringLiteral("firstPage"), tr("Primeira página"), QKeySequence(Qt::CTRL | Qt::Key_Home));
    m_prior = addCommand(QStringLiteral("priorPage"), tr("Página anterior"), QKeySequence(Qt::Key_PageUp));
    m_next = addCommand(QStringLiteral("nextPage"), tr("Próxima página"), QKeySequence(Qt::Key_PageDown));
    m_last = addCommand(QStringLiteral("lastPage"), tr("Última página"), QKeySequence(Qt::CTRL | Qt::Key_End));
    m_first->setIcon(icon(QStyle::SP_MediaSkipBackward));
    m_prior->setIcon(icon(QStyle::SP_MediaSeekBackward));
    m_next->setIcon(icon(QStyle::SP_MediaSeekForward));
    m_last->setIcon(icon(QStyle::SP_MediaSkipForward));
    connect(m_first, &QAction::triggered, this, &PreviewWindow::firstPage);
    connect(m_prior, &QAction::triggered, this, &PreviewWindow::priorPage);
    connect(m_next, &QAction::triggered, this, &PreviewWindow::nextPage);
    connect(m_last, &QAction::triggered, this, &PreviewWindow::lastPage);
    // The arrows must be on the toolbar before the loop below, as widgetForAction finds a button
    // only for an action already added.
    tools->addActions({m_first, m_prior, m_next, m_last});
    // The page arrows speak for themselves; their names are in the tool tips.
    for (QAction* arrow : {m_first, m_prior, m_next, m_last})
        if (auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(arrow)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tools->addSeparator();

    m_setup = addCommand(QStringLiteral("printerSetup"), tr("Configurar impressora"), {});
    m_print = addCommand(QStringLiteral("print"), tr("Imprimir"), QKeySequence::Print);
    m_save = addCommand(QStringLiteral("save"), tr("Salvar"), QKeySequence::Save);
    m_load = addCommand(QStringLiteral("load"), tr("Abrir"), QKeySequence::Open);
    QAction* close = addCommand(QStringLiteral("close"), tr("Fechar"), {});
    m_save->setIcon(icon(QStyle::SP_DialogSaveButton));
    m_load->setIcon(icon(QStyle::SP_DialogOpenButton));
    close->setIcon(icon(QStyle::SP_DialogCloseButton));
    connect(m_setup, &QAction::triggered, this, &PreviewWindow::printerSetup);
    connect(m_print, &QAction::triggered, this, &PreviewWindow::printReport);
    connect(m_save, &QAction::triggered, this, &PreviewWindow::saveAs);
    connect(m_load, &QAction::triggered, this, &PreviewWindow::open);
    connect(close, &QAction::triggered, this, &QWidget::close);
    tools->addActions({m_setup, m_print, m_save, m_load});
    tools->addSeparator();
    tools->addAction(close);
}

void PreviewWindow::setDocument(std::unique_ptr<Document> document)
{
    // The view holds a plain pointer to m_painter, so it is cleared before the painter is
    // destroyed. The painter carries the old document's fonts, and showPage builds a new one when
    // it is next needed.
    m_view->clear();
    m_painter.reset();
    if (m_document) {
        // Later: a generation may be handing it a page at this moment.
        disconnect(m_document, nullptr, this, nullptr);
        m_document->deleteLater();
    }
    // Ownership passes from the unique_ptr to the window, as Qt parent.
    m_document = document.release();
    m_document->setParent(this);
    connect(m_document, &Document::pageAdded, this, &PreviewWindow::pageAdded);
    // -1 means that no page is shown; it stays so until the document has a first page.
    m_current = -1;
    if (m_document->pageCount() > 0)
        showPage(0);
    updateCommands();
}

void PreviewWindow::startGeneration()
{
    m_run = new GenerationRun(m_report, *m_document, this);
    // Connected before start, so that the end of the run cannot be missed. The run is the sender
    // of this signal, so it is removed with deleteLater and not deleted inside its own call.
    connect(m_run, &GenerationRun::finished, this, [this] {
        if (m_run && m_run->error())
            dataset::reportError(m_run->error());
        m_run->deleteLater();
        updateCommands();
    });
    m_run->start();
    updateCommands();
}

bool PreviewWindow::generationRunning() const
{
    return m_run && m_run->running();
}

void PreviewWindow::pageAdded(int index)
{
    // The first page appears as soon as it is made. Later pages leave the view alone and only
    // raise the page count and enable the forward arrows.
    if (index == 0)
        showPage(0);
    else
        updateCommands();
}

void PreviewWindow::showPage(int index)
{
    // An index outside the pages is ignored and the shown page stays.
    if (index < 0 || index >= m_document->pageCount())
        return;
    // Built only now because the format, with its fonts, reaches the document in begin, after an
    // empty document was set. It is then reused for every page of that document.
    if (!m_painter)
        m_painter = std::make_unique<PagePainter>(m_document->format());
    m_current = index;
    m_view->setPage(m_painter.get(), m_document->format().paper, m_document->format().unitsPerMillimetre,
                    m_document->page(index));
    // Comes after setPage, since the zoom is worked out from the paper size the view has just
    // received.
    applyZoom();
    updateCommands();
}

QString PreviewWindow::statusText() const
{
    // Pages count from 1 for the user; with no page, m_current is -1 and the text shows page 0 of
    // 0.
    return tr("Página %1 de %2").arg(m_current + 1).arg(m_document->pageCount());
}

void PreviewWindow::updateCommands()
{
    const int count = m_document->pageCount();
    m_first->setEnabled(m_current > 0);
    m_prior->setEnabled(m_current > 0);
    // With 3 pages, index 1 gives 2 < 3 and enables the forward arrows, while index 2 gives 3 < 3
    // and disables them. An empty document gives 0 < 0, also disabled.
    m_next->setEnabled(m_current + 1 < count);
    m_last->setEnabled(m_current + 1 < count);
    // The flag belongs to the report, not to this window's run. Paging does not depend on it, so
    // finished pages can be read during a generation.
    const bool idle = !m_report.generating();
    m_setup->setEnabled(idle);
    m_print->setEnabled(idle);
    m_save->setEnabled(idle && count > 0);
    m_load->setEnabled(idle);
    m_status->setText(statusText());
}

void PreviewWindow::setZoom(Zoom zoom)
{
    // The mode is kept, not a factor, so that applyZoom can work it out again for a new window
    // size or paper.
    m_zoom = zoom;
    applyZoom();
}

void PreviewWindow::applyZoom()
{
    const QSizeF paper = m_view->paperPixels();
    // maximumViewportSize leaves scroll bars out of account, so the result does not change as they
    // come and go. The gap on both sides of the sheet is not available to the paper.
    const QSize room = m_scroll->maximumViewportSize() - QSize(2 * PageView::gap, 2 * PageView::gap);
    const double scrollBar = m_scroll->verticalScrollBar()->sizeHint().width();
    switch (m_zoom) {
    case Zoom::Actual:
        m_view->setZoom(1.0);
        break;
    case Zoom::Width:
        // Room is left for a vertical scroll bar: 1000 pixels less a bar of 16, over paper 793.7
        // wide, gives about 1.24. The floor of 0.05 keeps the zoom positive when the window is
        // smaller than the gaps.
        m_view->setZoom(qMax(0.05, (room.width() - scrollBar) / paper.width()));
        break;
    case Zoom::Fit:
        // The smaller ratio wins so that both sides fit: room of 1000 x 744 for paper of 793.7 x
        // 1122.5 gives 1.26 and 0.66, so 0.66 is used.
        m_view->setZoom(qMax(0.05, qMin(room.width() / paper.width(), room.height() / paper.height())));
        break;
    }
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Fit and Width depend on the viewport and are worked out again; Actual stays at 1.0.
    applyZoom();
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    // The generation ends before the next record, not when the window is deleted.
    if (m_run)
        m_run->stop();
    QMainWindow::closeEvent(event);
}

void PreviewWindow::save(const QString& path) const
{
    // The name alone decides the format: a .pdf ending in any case gives a PDF, and anything else
    // gives the page file that load can read back.
    if (isPdfName(path))
        m_document->writePdf(path, m_report.reportTitle());
    else
        m_document->save(path);
}

void PreviewWindow::load(const QString& path)
{
    // Read in full before anything changes, so a file that fails to load throws here and leaves
    // the run and the current pages as they were.
    std::unique_ptr<Document> loaded = Document::load(path);
    // The loaded pages take the place of the ones being made.
    if (m_run)
        m_run->stop();
    setDocument(std::move(loaded));
}

void PreviewWindow::printerSetup()
{
    dataset::guarded([this] {
        // Taken by reference, so the dialog's choices are kept in the report's own printer after
        // it closes.
        QPrinter& printer = m_report.printer();
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(tr("Configurar impressora"));
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
        // The upper limit is at least 1, so that the range stays valid while the document has no
        // pages.
        dialog.setMinMax(1, qMax(1, m_document->pageCount()));
        // It only sets the printer up here; printing is the print button's.
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(tr("OK"));
        dialog.exec();
    });
}

void PreviewWindow::printReport()
{
    dataset::guarded([this] { m_report.print(this); });
}

void PreviewWindow::saveAs()
{
    dataset::guarded([this] {
        // Passed in as the filter selected at first and changed by the dialog to the one the user
        // picks.
        QString filter = pdfFilter;
        QString path = QFileDialog::getSaveFileName(this, tr("Salvar relatório"), m_report.reportTitle(),
                                                    pdfFilter + QStringLiteral(";;") + pageFileFilter, &filter);
        if (path.isEmpty())
            return;
        // Only a name without a suffix gets one: "mensal" becomes "mensal.pdf" or "mensal.rel" by
        // the filter, while a typed suffix is kept and decides the format in save.
        if (QFileInfo(path).suffix().isEmpty())
            path += filter == pdfFilter ? QStringLiteral(".pdf") : QStringLiteral(".rel");
        save(path);
    });
}

void PreviewWindow::open()
{
    dataset::guarded([this] {
        // Only page files are offered, because load cannot read a PDF. An empty path means the
        // user cancelled.
        const QString path = QFileDialog::getOpenFileName(this, tr("Abrir relatório"), {}, pageFileFilter);
        if (!path.isEmpty())
            load(path);
    });
}

} // namespace report
