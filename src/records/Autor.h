#pragma once

#include <forms/ChildForm.h>

namespace dbwidgets {
class DBEdit;
class DBNavigator;
} // namespace dbwidgets

// The authors of Autor, one name at a time; deleting one asks the table's
// own question.
class TAutorForm : public ChildForm {
    Q_OBJECT

public:
    TAutorForm(QMdiArea* area, const OpenOnceCommand& command);

    dbwidgets::DBNavigator* DBNavigator1;
    dbwidgets::DBEdit* DBEdit1;
};
