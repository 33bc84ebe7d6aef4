#pragma once

#include "CommandDialog.h"

class QCheckBox;
class QFrame;
class QPushButton;

// Sets the loan counters of every borrower and every book back to 0.
// Created once and hidden on close, so the check box carries over.
class TReinicializaForm : public CommandDialog {
    Q_OBJECT

public:
    explicit TReinicializaForm(QWidget* mainWindow = nullptr);

    QFrame* Panel1;
    QCheckBox* CB5;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void BitBtn1Click();
    void BitBtn2Click();
};

extern TReinicializaForm* ReinicializaForm;
