#pragma once

#include "ReportHostForm.h"

// The host of the books report, by title.
class TRLivroForm : public ReportHostForm {
    Q_OBJECT

public:
    TRLivroForm();

    void QR1BeforePrint();
};

extern TRLivroForm* RLivroForm;
