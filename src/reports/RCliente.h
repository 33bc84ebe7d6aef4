#pragma once

#include "ReportHostForm.h"

// The host of the borrowers report, by name.
class TRClienteForm : public ReportHostForm {
    Q_OBJECT

public:
    TRClienteForm();

    void QR1BeforePrint();
};

extern TRClienteForm* RClienteForm;
