#pragma once

#include <forms/ModalDialog.h>

class QPushButton;

// The about box: the program's name, version and maker, all fixed.
class TSobreForm : public ModalDialog {
    Q_OBJECT

public:
    explicit TSobreForm(QWidget* mainWindow = nullptr);

    QPushButton* OKButton;

protected:
    // Escape does nothing: the box has no cancel button.
    void keyPressEvent(QKeyEvent* event) override;
};

extern TSobreForm* SobreForm;
