#pragma once

#include <QDialog>

class QPushButton;

// The about box: the program's name, version and maker, all fixed.
class TSobreForm : public QDialog {
    Q_OBJECT

public:
    explicit TSobreForm(QWidget* parent = nullptr);

    QPushButton* OKButton;

protected:
    // Escape does nothing: the box has no cancel button.
    void keyPressEvent(QKeyEvent* event) override;
};

extern TSobreForm* SobreForm;
