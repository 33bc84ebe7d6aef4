#pragma once

#include "LookupDialog.h"

// Finds a loan by the borrower's name it keeps.
class TBuscaCliente2Form : public LookupDialog {
    Q_OBJECT

public:
    explicit TBuscaCliente2Form(QWidget* mainWindow = nullptr);
};

extern TBuscaCliente2Form* BuscaCliente2Form;
