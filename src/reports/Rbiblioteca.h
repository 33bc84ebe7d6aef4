#pragma once

#include "ReportHostForm.h"

// The host of the report of the library's record.
class TRbibliotecaForm : public ReportHostForm {
    Q_OBJECT

public:
    TRbibliotecaForm();
};

extern TRbibliotecaForm* RbibliotecaForm;
