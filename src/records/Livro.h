#pragma once

#include <forms/ChildForm.h>

class QPushButton;

namespace dbwidgets {
class DBEdit;
class DBLookupComboBox;
class DBNavigator;
class DBRichEdit;
class LookupCombo;
} // namespace dbwidgets

// The catalogue: one book of Livro at a time, its author and style chosen
// from the lists of Autor and Estilo, and whether it is on loan.
class TLivroForm : public ChildForm {
    Q_OBJECT

public:
    TLivroForm(QMdiArea* area, const OpenOnceCommand& command);

    dbwidgets::DBNavigator* DBNavigator1;
    dbwidgets::DBEdit* DBEdit1;
    dbwidgets::DBLookupComboBox* DBLookupComboBox1;
    dbwidgets::DBEdit* DBEdit4;
    dbwidgets::DBEdit* DBEdit5;
    dbwidgets::DBEdit* DBEdit6;
    dbwidgets::DBLookupComboBox* DBLookupComboBox2;
    dbwidgets::DBEdit* DBEdit2;
    dbwidgets::LookupCombo* RX02;
    dbwidgets::DBRichEdit* DBRichEdit1;
    dbwidgets::DBEdit* DBEdit3;
    QPushButton* BitBtn1;

    // After a navigator action that completed: ready for typing the location.
    void DBNavigator1Click();
    // Finds a book by the beginning of its title.
    void BitBtn1Click();

private:
    void addLabels();
};
