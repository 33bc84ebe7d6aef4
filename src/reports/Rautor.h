#pragma once

#include "ReportHostForm.h"

// The host of the authors report.
class TRAutorForm : public ReportHostForm {
    Q_OBJECT

public:
    TRAutorForm();
};

extern TRAutorForm* RAutorForm;
