#pragma once

#include <forms/ChildForm.h>

class QPushButton;

namespace dbwidgets {
class DBEdit;
class DBNavigator;
} // namespace dbwidgets

// Where a book comes back: browses the stored loans, each with its book and
// borrower as they stand now, finds a loan by the borrower's name or the
// book's title kept in it, and returns the loan shown.
class TRetornoForm : public ChildForm {
    Q_OBJECT

public:
    TRetornoForm(QMdiArea* area, const OpenOnceCommand& command);

    dbwidgets::DBNavigator* DBNavigator1;
    dbwidgets::DBEdit* DBEdit3;
    dbwidgets::DBEdit* DBEdit4;
    dbwidgets::DBEdit* DBEdit5;
    dbwidgets::DBEdit* DBEdit6;
    dbwidgets::DBEdit* DBEdit7;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    // Finds a loan by the book's title it keeps.
    void BitBtn1Click();
    // Finds a loan by the borrower's name it keeps.
    void BitBtn2Click();
    // Asks, then returns the loan shown.
    void BitBtn3Click();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void addLabels();
};
