#include "LoanReturn.h"

#include "DataModuloForm.h"

#include <dataset/Database.h>
#include <dataset/Errors.h>

namespace {

// A loan still being entered (the loan window open) is no stored loan.
QString bookCodeText(const TDataModulo& module)
{
    const dataset::Table& loans = module.Retirada;
    if (!loans.active() || loans.isEmpty() || loans.state() == dataset::Table::State::Insert)
        return {};
    return module.RetiradaClivro.asString();
}

int bookCode(const QString& text)
{
    bool ok = false;
    const int code = text.toInt(&ok, 10);
    if (!ok)
        throw dataset::DatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return code;
}

} // namespace

void returnCurrentLoan(TDataModulo& module)
{
    const int code = bookCode(bookCodeText(module));
    // Either the loan is gone and its book free, or, rolled back, nothing changed.
    dataset::Transaction transaction(module.database());
    module.Retirada.remove();
    module.Livro.setIndexName(QStringLiteral("icodigo"));
    if (module.Livro.findKey({code})) {
        module.Livro.edit();
        module.LivroRetirada.setValue(false);
        module.Livro.post();
    }
    transaction.commit();
}
