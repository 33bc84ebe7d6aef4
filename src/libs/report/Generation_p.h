#pragma once

#include "Page.h"
#include "Paginator.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <exception>
#include <optional>

namespace report {

class Report;

// The steps of one generation of a report into a sink, record by record.
class Generator {
public:
    Generator(Report& report, PageSink& sink);

    // BeforePrint, then the cursor to the first record; false when nothing
    // is to be printed (cancelled, closed table, no record).
    bool start();
    // Prints the current record's detail band and moves on; false once the
    // last record has printed.
    bool step();
    // Hands over the last page and tells the sink the run is complete.
    void finish();

private:
    void startPage();
    void printBand(const Band& band, int top);
    quint16 fontIndex(const Font& font);

    Report& m_report;
    PageSink& m_sink;
    PageFormat m_format;
    Paginator m_paginator;
    Page m_page;
    bool m_pageOpen = false;
    std::optional<std::int64_t> m_next; // the record the next step prints
};

// Drives a generator from the event loop, one record per turn, so that
// window messages are processed after every record. While it runs, its
// report counts as being generated.
class GenerationRun : public QObject {
    Q_OBJECT

public:
    GenerationRun(Report& report, PageSink& sink, QObject* parent = nullptr);
    ~GenerationRun() override;

    void start();
    // Ends the run before the next record; finished(false) follows.
    void stop();
    bool running() const { return m_timer.isActive(); }
    int recordsPrinted() const { return m_records; }
    // What ended the run, if an error did.
    std::exception_ptr error() const { return m_error; }

Q_SIGNALS:
    void recordPrinted(int records);
    void finished(bool complete);

private:
    void turn();
    void end(bool complete);

    Report& m_report;
    Generator m_generator;
    QTimer m_timer;
    bool m_started = false;
    bool m_counted = false;
    int m_records = 0;
    std::exception_ptr m_error;
};

} // namespace report
