#pragma once

#include "LookupDialog.h"

// Finds a borrower by the beginning of the name.
class TBuscaClienteForm : public LookupDialog {
    Q_OBJECT

public:
    explicit TBuscaClienteForm(QWidget* mainWindow = nullptr);
};

extern TBuscaClienteForm* BuscaClienteForm;
