#pragma once

#include "ReportHostForm.h"

// The host of the most frequent borrowers report.
class TRClientesFreqForm : public ReportHostForm {
    Q_OBJECT

public:
    TRClientesFreqForm();

    void QR1BeforePrint();
    void QR1AfterPrint();
};

extern TRClientesFreqForm* RClientesFreqForm;
