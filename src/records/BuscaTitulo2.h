#pragma once

#include "LookupDialog.h"

// Finds a loan by the book's title it keeps.
class TBuscaTitulo2Form : public LookupDialog {
    Q_OBJECT

public:
    explicit TBuscaTitulo2Form(QWidget* mainWindow = nullptr);
};

extern TBuscaTitulo2Form* BuscaTitulo2Form;
