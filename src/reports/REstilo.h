#pragma once

#include "ReportHostForm.h"

// The host of the styles report.
class TREstilosForm : public ReportHostForm {
    Q_OBJECT

public:
    TREstilosForm();
};

extern TREstilosForm* REstilosForm;
