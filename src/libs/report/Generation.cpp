/*
 * Prints a report page by page: the generator walks the data set, places one detail band per
 * record and hands each full page to the sink. The run drives it from a timer, one record per
 * turn, so the event loop stays responsive. The generator's start() comes first, step() follows
 * while the last call returned true, and finish() delivers the page still open. The report is told
 * when a run begins and when it ends, be it by completion, stop(), an error or destruction.
 */
#include "Generation_p.h"

#include "PrintedText.h"
#include "Report.h"

#include <dataset/Table.h>

#include <algorithm>

namespace report {

Generator::Generator(Report& report, PageSink& sink)
    : m_report(report)
    , m_sink(sink)
    , m_paginator(report.pageSetup().bodyHeight(), report.pageHeader().height())
{
    m_format.paper = report.pageSetup();
    m_format.unitsPerMillimetre = 100;
    // Fonts are gathered before printing because the sink gets the format ahead of the first page.
    // Each is listed once, with the report's font standing in for elements that have none; rules
    // carry no text and are skipped.
    for (const Band* band : {&report.pageHeader(), &report.detail()})
        for (const Element& element : band->elements()) {
            const Font font = element.font().value_or(report.font());
            if (element.kind() != Element::Kind::HorizontalRule
                && std::find(m_format.fonts.begin(), m_format.fonts.end(), font) == m_format.fonts.end())
                m_format.fonts.push_back(font);
        }
}

bool Generator::start()
{
    m_sink.begin(m_format);
    bool printReport = true;
    if (m_report.m_beforePrint)
        m_report.m_beforePrint(m_report, printReport);
    dataset::Table* table = m_report.dataSet();
    // After false, turn() goes straight on to finish(), so here the sink gets begin() and finish()
    // with no page between.
    if (!printReport || !table || !table->active())
        return false;
    table->first();
    if (table->isEmpty()) {
        if (m_report.printIfEmpty())
            startPage();
        return false;
    }
    m_next = table->bookmark();
    return true;
}

bool Generator::step()
{
    dataset::Table& table = *m_report.dataSet();
    // Another walk over the same shared cursor (a second report) may have
    // moved it meanwhile: carry on from this run's own place.
    if (m_next && table.bookmark() != m_next)
        table.gotoBookmark(*m_next);
    const int height = m_report.detail().height();
    if (m_paginator.needsNewPage(height))
        startPage();
    // The page is changed before place() is called, so that the header is printed first and the
    // band gets its position on the new page.
    printBand(m_report.detail(), m_paginator.place(height));
    table.next();
    if (table.eof())
        return false;
    m_next = table.bookmark();
    return true;
}

void Generator::finish()
{
    if (m_pageOpen) {
        m_sink.addPage(std::move(m_page));
        m_pageOpen = false;
    }
    m_sink.finish();
}

void Generator::startPage()
{
    // The exchange hands over the full page and leaves an empty one for the header that follows.
    if (m_pageOpen)
        m_sink.addPage(std::exchange(m_page, {}));
    m_pageOpen = true;
    printBand(m_report.pageHeader(), m_paginator.startPage());
}

void Generator::printBand(const Band& band, int top)
{
    const PageSetup& paper = m_format.paper;
    for (const Element& element : band.elements()) {
        PageItem item;
        item.left = paper.leftMargin + element.left();
        // With a 1000 margin, a band placed at 3000 and an element 250 down the band, the item
        // lands at 4250, or 42.50 mm from the paper's edge.
        item.top = paper.topMargin + top + element.top();
        item.height = element.height();
        switch (element.kind()) {
        case Element::Kind::HorizontalRule:
            item.kind = PageItem::Kind::Rule;
            item.width = element.width();
            m_page.items.push_back(std::move(item));
            // Skips the font and the test for empty text below, which would drop the rule.
            continue;
        case Element::Kind::Label:
            item.text = element.caption();
            break;
        case Element::Kind::DataField:
            item.text = printedText(element);
            break;
        case Element::Kind::DateTime:
            item.text = dateTimeText(m_report.now());
            break;
        }
        item.font = fontIndex(element.font().value_or(m_report.font()));
        if (!item.text.isEmpty())
            m_page.items.push_back(std::move(item));
    }
}

quint16 Generator::fontIndex(const Font& font)
{
    // Every font of the definition is in the format from the start.
    const auto& fonts = m_format.fonts;
    return quint16(std::find(fonts.begin(), fonts.end(), font) - fonts.begin());
}

GenerationRun::GenerationRun(Report& report, PageSink& sink, QObject* parent)
    : QObject(parent)
    , m_report(report)
    , m_generator(report, sink)
{
    // A zero interval fires on every pass of the event loop, which lets other events, and so a
    // call of stop(), come between two records.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &GenerationRun::turn);
}

GenerationRun::~GenerationRun()
{
    // Reached when a run is destroyed midway: the report is released, but finished() is not
    // emitted.
    if (m_counted)
        m_report.endGenerating();
}

void GenerationRun::start()
{
    m_counted = true;
    m_report.beginGenerating();
    m_timer.start();
}

void GenerationRun::stop()
{
    if (running())
        end(false);
}

void GenerationRun::turn()
{
    try {
        bool more = false;
        // The first turn prints no record, so recordPrinted() starts with 1 on the second.
        if (!m_started) {
            m_started = true;
            more = m_generator.start();
        } else {
            more = m_generator.step();
            Q_EMIT recordPrinted(++m_records);
        }
        // A slot of recordPrinted() may have called stop(), which has ended the run already;
        // without asking running() again, finished() would be emitted twice.
        if (!more && running()) {
            m_generator.finish();
            end(true);
        }
    } catch (...) {
        // An exception must not escape into the event loop. It is stored before end(), so it is in
        // place when finished() is emitted.
        m_error = std::current_exception();
        end(false);
    }
}

void GenerationRun::end(bool complete)
{
    m_timer.stop();
    // The flag lets the destructor see that the report has been released. This happens before the
    // signal, so slots find the report no longer held by this run.
    if (m_counted) {
        m_counted = false;
        m_report.endGenerating();
    }
    Q_EMIT finished(complete);
}

} // namespace report
