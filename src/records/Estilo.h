#pragma once

#include <forms/ChildForm.h>

namespace dbwidgets {
class DBEdit;
class DBNavigator;
} // namespace dbwidgets

// The styles of Estilo, one name at a time; deleting one asks the table's
// own question.
class TEstiloForm : public ChildForm {
    Q_OBJECT

public:
    TEstiloForm(QMdiArea* area, const OpenOnceCommand& command);

    dbwidgets::DBNavigator* DBNavigator1;
    dbwidgets::DBEdit* DBEdit1;
};
