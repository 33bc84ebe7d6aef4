#pragma once

#include "LookupDialog.h"

// Finds a loan by the borrower's name it keeps.
class TBuscaCliente2Form : public LookupDialog {
    Q_OBJECT

public:
    TBuscaCliente2Form();
};

extern TBuscaCliente2Form* BuscaCliente2Form;
