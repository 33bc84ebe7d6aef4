#pragma once

#include <forms/ChildForm.h>

class QFrame;
class QLabel;
class QProgressBar;

namespace dbwidgets {
class ComboEdit;
class StringGrid;
} // namespace dbwidgets

// Finds the books whose comment holds a typed text, letter case of A to Z
// aside, by reading the whole book table once in title order, and lists
// them in a grid of copies that no longer follow the table.
class TPesquisaComForm : public ChildForm {
    Q_OBJECT

public:
    TPesquisaComForm(QMdiArea* area, const OpenOnceCommand& command);

    QFrame* Panel1;
    QLabel* Label1;
    dbwidgets::ComboEdit* CE1;
    dbwidgets::StringGrid* SG1;
    QProgressBar* PB1;

    // The scan. It runs to its end without taking other input; the grid's
    // row count grows by each hit and never shrinks.
    void CE1ButtonClick();

protected:
    void FormShow() override;
};
