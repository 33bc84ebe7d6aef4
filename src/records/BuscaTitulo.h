#pragma once

#include "LookupDialog.h"

// Finds a book by the beginning of its title.
class TBuscaTituloForm : public LookupDialog {
    Q_OBJECT

public:
    TBuscaTituloForm();
};

extern TBuscaTituloForm* BuscaTituloForm;
