#pragma once

#include "LookupDialog.h"

// Finds a book by the beginning of its title.
class TBuscaTituloForm : public LookupDialog {
    Q_OBJECT

public:
    explicit TBuscaTituloForm(QWidget* mainWindow = nullptr);
};

extern TBuscaTituloForm* BuscaTituloForm;
