#pragma once

#include "ReportHostForm.h"

// The host of the most lent books report.
class TRMaisRetiradoForm : public ReportHostForm {
    Q_OBJECT

public:
    TRMaisRetiradoForm();

    void QR1BeforePrint();
    void QR1AfterPrint();
};

extern TRMaisRetiradoForm* RMaisRetiradoForm;
