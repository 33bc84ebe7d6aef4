#pragma once

#include "ReportHostForm.h"

// The host of the loans report.
class TRRetiradaForm : public ReportHostForm {
    Q_OBJECT

public:
    TRRetiradaForm();
};

extern TRRetiradaForm* RRetiradaForm;
