#pragma once

#include <forms/ModalDialog.h>

class QPushButton;

// The about box: the program's name, version and maker, all fixed.
class TSobreForm : public ModalDialog {
    Q_OBJECT

public:
    explicit TSobreForm(QWidget* mainWindow = nullptr);

    QPushButton* OKButton;
};

extern TSobreForm* SobreForm;
