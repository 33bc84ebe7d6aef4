#pragma once

#include <forms/ChildForm.h>

class QFrame;
class QPushButton;

namespace dbwidgets {
class DBEdit;
class DBNavigator;
} // namespace dbwidgets

// The borrowers of Cliente, one at a time, browsed in name order; the search
// button finds a borrower by the beginning of the name.
class TClientesForm : public ChildForm {
    Q_OBJECT

public:
    TClientesForm(QMdiArea* area, const OpenOnceCommand& command);

    QFrame* Panel1;
    dbwidgets::DBNavigator* DBNavigator1;
    dbwidgets::DBEdit* DBEdit1;
    dbwidgets::DBEdit* DBEdit2;
    dbwidgets::DBEdit* DBEdit3;
    dbwidgets::DBEdit* DBEdit4;
    dbwidgets::DBEdit* DBEdit5;
    dbwidgets::DBEdit* DBEdit6;
    dbwidgets::DBEdit* DBEdit11;
    dbwidgets::DBEdit* DBEdit7;
    dbwidgets::DBEdit* DBEdit8;
    dbwidgets::DBEdit* DBEdit9;
    dbwidgets::DBEdit* DBEdit10;
    dbwidgets::DBEdit* DBEdit12;
    QPushButton* BitBtn1;

    // After a navigator action that completed: ready for typing the name.
    void DBNavigator1Click();
    // Asks for the beginning of a name; the window then shows the borrower found.
    void BitBtn1Click();
};
