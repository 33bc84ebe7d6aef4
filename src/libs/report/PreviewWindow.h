#pragma once

#include "Page.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QLabel;
class QScrollArea;

namespace report {

class GenerationRun;
class PagePainter;
class PageView;
class Report;

// The report's preview: pages as they are produced, zoom, page navigation,
// printer setup, print, save, load and close. It owns its pages and lets
// them go when it closes.
class PreviewWindow : public QMainWindow {
    Q_OBJECT

public:
    enum class Zoom { Fit, Actual, Width };

    PreviewWindow(Report& report, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Generates the report into this window, record by record.
    void startGeneration();
    bool generationRunning() const;

    const Document& document() const { return *m_document; }
    int currentPage() const { return m_current; } // from 0; -1 without pages
    void showPage(int index);
    void setZoom(Zoom zoom);
    Zoom zoom() const { return m_zoom; }
    QString statusText() const;

    // Saves the pages as PDF (a name ending in ".pdf") or as a page file.
    void save(const QString& path) const;
    // Shows the pages of a page file instead of the current ones, ending a
    // generation into this window; a file that is not one leaves them.
    void load(const QString& path);

    void firstPage() { showPage(0); }
    void priorPage() { showPage(m_current - 1); }
    void nextPage() { showPage(m_current + 1); }
    void lastPage() { showPage(m_document->pageCount() - 1); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addCommand(const QString& name, const QString& text, const QKeySequence& key);
    void createCommands();
    void setDocument(std::unique_ptr<Document> document);
    void pageAdded(int index);
    void updateCommands();
    void applyZoom();
    void printerSetup();
    void printReport();
    void saveAs();
    void open();

    Report& m_report;
    Document* m_document = nullptr;
    QPointer<GenerationRun> m_run;
    std::unique_ptr<PagePainter> m_painter;
    PageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_status = nullptr;
    Zoom m_zoom = Zoom::Fit;
    int m_current = -1;

    QAction* m_first = nullptr;
    QAction* m_prior = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QAction* m_setup = nullptr;
    QAction* m_print = nullptr;
    QAction* m_save = nullptr;
    QAction* m_load = nullptr;
};

} // namespace report
