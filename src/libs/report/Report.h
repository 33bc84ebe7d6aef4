#pragma once

#include "Definition.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;


namespace report {

class Document;
class GenerationRun;
class PageSink;
class PreviewWindow;

// A band report over one table: a page header band printed at the top of
// every page and a detail band printed once for every visible record, in the
// table's current order. The definition (bands, elements, fonts) is data;
// generation reads it.
//
// Every generation (preview, print, PDF) runs the same steps: BeforePrint;
// nothing when the table is closed; the cursor to the first record (settling
// a pending edit); nothing when there is no record; then one detail band per
// record, a new page with the header whenever the band's height is equal to
// or greater than the space left; window messages processed after every
// record; the cursor left on the last record.
class Report : public QObject {
    Q_OBJECT

public:
    // `printReport` is true on entry; leaving it false cancels the generation.
    using BeforePrintHandler = std::function<void(Report& sender, bool& printReport)>;
    using AfterPrintHandler = std::function<void(Report& sender)>;
    using Clock = std::function<QDateTime()>;

    explicit Report(QObject* parent = nullptr);
    // Closes this report's open previews.
    ~Report() override;

    void setDataSet(dataset::Table* table) { m_dataSet = table; }
    dataset::Table* dataSet() const { return m_dataSet; }
    void setReportTitle(const QString& title) { m_reportTitle = title; }
    const QString& reportTitle() const { return m_reportTitle; }
    // The font of every data field that names none of its own.
    void setFont(const Font& font) { m_font = font; }
    const Font& font() const { return m_font; }
    // Off: a report without records produces no page at all.
    void setPrintIfEmpty(bool printIfEmpty) { m_printIfEmpty = printIfEmpty; }
    bool printIfEmpty() const { return m_printIfEmpty; }
    const PageSetup& pageSetup() const { return m_pageSetup; }

    Band& setPageHeader(Band band);
    Band& setDetail(Band band);
    const Band& pageHeader() const { return m_pageHeader; }
    const Band& detail() const { return m_detail; }

    // BeforePrint fires at the start of every generation, before the first
    // record is read; AfterPrint once a printing run has sent its last page.
    void setBeforePrint(BeforePrintHandler handler) { m_beforePrint = std::move(handler); }
    void setAfterPrint(AfterPrintHandler handler) { m_afterPrint = std::move(handler); }
    // Where the date-time element takes the moment from; the system clock by default.
    void setClock(Clock clock);
    QDateTime now() const { return m_clock(); }

    // The window the preview belongs to; by default the top-level window of
    // the active window when the preview opens.
    void setPreviewParent(QWidget* parent) { m_previewParent = parent; }

    // Opens the preview window, maximised and not modal, generates into it
    // and returns when the window has closed or the application is ending;
    // meanwhile events are processed. Ignored while this report is being
    // generated. A second call while a preview is open opens another one.
    void preview();
    bool generating() const { return m_generating > 0; }

    // Generates again straight to the report's printer (the system's default
    // printer unless changed in printer setup) with a progress window that
    // can cancel. Does nothing, not even BeforePrint, when no printer is
    // installed. True when every page went out; AfterPrint fires then.
    // The progress window belongs to `window` when given.
    bool print(QWidget* window = nullptr);
    // The same printing run to a printer of the caller's.
    bool print(QPrinter& printer, QWidget* window = nullptr);
    // The printer settings of this report, kept until the report goes away;
    // the first call makes them from the system's default printer.
    QPrinter& printer();

    // A generation written to a PDF file, without a window: BeforePrint
    // fires, AfterPrint does not (this is not a printing run). Returns the
    // number of pages; a report without pages writes no file.
    int exportPdf(const QString& path);
    // A generation into pages kept in memory.
    std::unique_ptr<Document> generate();

    // Runs a generation into `sink` in a local event loop, record by record;
    // returns whether it ran to the end. `stop`, asked after every record,
    // ends it early. Errors escape to the caller.
    bool generateInto(PageSink& sink, const std::function<bool()>& stop = {});

Q_SIGNALS:
    void generatingChanged(bool generating);
    // A preview window has opened (tests and tools find it through this).
    void previewOpened(QWidget* window);

private:
    friend class GenerationRun;
    friend class Generator;
    void beginGenerating();
    void endGenerating();
    QWidget* previewParentWidget() const;

    dataset::Table* m_dataSet = nullptr;
    QString m_reportTitle;
    Font m_font;
    bool m_printIfEmpty = false;
    PageSetup m_pageSetup;
    Band m_pageHeader;
    Band m_detail;
    BeforePrintHandler m_beforePrint;
    AfterPrintHandler m_afterPrint;
    Clock m_clock;
    QPointer<QWidget> m_previewParent;
    std::vector<QPointer<PreviewWindow>> m_previews; // open ones; they go with the report
    std::unique_ptr<QPrinter> m_printer;
    int m_generating = 0;
};

} // namespace report
