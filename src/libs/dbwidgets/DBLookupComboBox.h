#pragma once

#include "LookupComboBase.h"

namespace dbwidgets {

// A look-up combo whose list field is also its key: the data field stores
// the chosen record's list text. Its list shows 7 rows unless set otherwise.
// Enter accepts in the open list and does nothing in the closed box.
class DBLookupComboBox : public LookupComboBase {
    Q_OBJECT

public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    using LookupComboBase::listSource;
    using LookupComboBase::setListSource;
    const QString& listField() const { return keyField(); }
    void setListField(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace dbwidgets
