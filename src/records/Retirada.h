#pragma once

#include <forms/ChildForm.h>

#include <dataset/Filter.h>

namespace dbwidgets {
class DBEdit;
class DBNavigator;
class LookupCombo;
} // namespace dbwidgets

// Where a loan is recorded: a new loan record, its book and borrower picked
// from the lists, its dates and value typed, then posted; the data module's
// rules mark the book and count the loan. While the window is open the loan
// table shows only the loan being entered and the book table only the books
// not on loan, in title order, in every window.
class TRetiradaForm : public ChildForm {
    Q_OBJECT

public:
    TRetiradaForm(QMdiArea* area, const OpenOnceCommand& command);

    dbwidgets::DBNavigator* DBNavigator1;
    dbwidgets::LookupCombo* RxDBLookupCombo1;
    dbwidgets::LookupCombo* RxDBLookupCombo2;
    dbwidgets::DBEdit* DBEdit1;
    dbwidgets::DBEdit* DBEdit4;
    dbwidgets::DBEdit* DBEdit3;
    dataset::Filter RxDBFilter1;
    dataset::Filter RxDBFilter2;

    // After a navigator action that completed: with no book left to lend,
    // says so and drops the loan being entered.
    void DBNavigator1Click();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void addLabels();
    // A book or borrower whose code does not fit the loan's key field.
    void pickRefused(const QString& notice, const QString& code) const;
};
