#pragma once

#include <forms/ChildForm.h>

class QFrame;
class QRadioButton;

namespace dbwidgets {
class ComboEdit;
class DBGrid;
} // namespace dbwidgets

namespace forms {
class RadioButtonGroup;
}

// Finds a book by the beginning of its title, its author's name, its shelf
// location or its style's name: the book table takes the order of the key
// chosen and moves to the first book whose key is equal to or greater than
// the typed text. The grid shows the shared book table as it stands.
class TPesquisaForm : public ChildForm {
    Q_OBJECT

public:
    TPesquisaForm(QMdiArea* area, const OpenOnceCommand& command);

    QFrame* Panel1;
    QRadioButton* RB2;
    QRadioButton* RB1;
    QRadioButton* RB3;
    QRadioButton* RB4;
    dbwidgets::ComboEdit* CE1;
    dbwidgets::DBGrid* DBG1;

    // The search: the selected key's index, then the nearest key to the text
    // exactly as typed.
    void CE1ButtonClick();
    // The same search, whenever a radio button becomes selected.
    void RB4Click();

protected:
    void FormShow() override;

private:
    forms::RadioButtonGroup* m_keys;
};
