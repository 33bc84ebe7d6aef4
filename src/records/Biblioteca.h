#pragma once

#include <forms/ChildForm.h>

class QFrame;

namespace dbwidgets {
class DBEdit;
class DBNavigator;
} // namespace dbwidgets

// The library's own record: its name and address in Biblioteca. The
// navigator only edits, posts, cancels and deletes; Edit on an empty table
// starts the record.
class TBibliotecaForm : public ChildForm {
    Q_OBJECT

public:
    TBibliotecaForm(QMdiArea* area, const OpenOnceCommand& command);

    QFrame* Panel1;
    dbwidgets::DBNavigator* DBNavigator1;
    dbwidgets::DBEdit* DBEdit1;
    dbwidgets::DBEdit* DBEdit2;
    dbwidgets::DBEdit* DBEdit3;
    dbwidgets::DBEdit* DBEdit4;
    dbwidgets::DBEdit* DBEdit5;
    dbwidgets::DBEdit* DBEdit6;

    // After a navigator action that completed: ready for typing the name.
    void DBNavigator1Click();
};
