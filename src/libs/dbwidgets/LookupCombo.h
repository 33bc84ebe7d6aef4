#pragma once

#include "LookupComboBase.h"

namespace dbwidgets {

// A look-up combo whose key differs from what it shows: the data field
// stores the chosen record's key (LookupField) as text, the box shows its
// LookupDisplay field. Its list shows 8 rows unless set otherwise. Escape on
// the closed box empties the data field while its table takes writes; Enter
// on the closed box is left to the window.
class LookupCombo : public LookupComboBase {
    Q_OBJECT

public:
    explicit LookupCombo(QWidget* parent = nullptr);

    dataset::DataSource* lookupSource() const { return listSource(); }
    void setLookupSource(dataset::DataSource* source) { setListSource(source); }
    const QString& lookupField() const { return keyField(); }
    void setLookupField(const QString& name) { setKeyField(name); }
    const QString& lookupDisplay() const { return displayField(); }
    void setLookupDisplay(const QString& name) { setDisplayField(name); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace dbwidgets
