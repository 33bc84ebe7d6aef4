#pragma once

#include "ReportHostForm.h"

// The host of the books report by shelf location.
class TRLivroLForm : public ReportHostForm {
    Q_OBJECT

public:
    TRLivroLForm();

    void QR1BeforePrint();
};

extern TRLivroLForm* RLivroLForm;
