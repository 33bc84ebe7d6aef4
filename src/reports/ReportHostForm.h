#pragma once

#include "ReportDefinition.h"

#include <report/Report.h>

#include <QWidget>

#include <functional>

class TDataModulo;

// What the nine report host forms share: a form that is never shown and
// holds one report QR1 on the common frame (A4 portrait, 10 mm margins, a
// page header with the heading, the date and time, the library's name and a
// rule, and one detail band per record of the report's table).
class ReportHostForm : public QWidget {
    Q_OBJECT

public:
    report::Report* QR1;

    // Binds the report and its data fields to the data module's tables. A
    // host form made after the data module binds itself; those made before
    // it, at start-up, are bound by bindToDataModule.
    void bind(TDataModulo& module);

protected:
    ReportHostForm(const char* formName, const reports::ReportDefinition& definition);

    // The form's own BeforePrint and AfterPrint handlers; they only switch
    // an index and leave the report to be produced.
    void onBeforePrint(std::function<void()> handler);
    void onAfterPrint(std::function<void()> handler);

private:
    const reports::ReportDefinition& m_definition;
};

namespace reports {

// The report host forms come before the data module at start-up; their
// links to its tables take effect when it has been created.
void bindToDataModule();

} // namespace reports
