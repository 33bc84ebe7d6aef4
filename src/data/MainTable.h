#pragma once

#include <dataset/Table.h>

#include <QString>

// A table of TabelasPrincipais: bound to its file, with its persistent fields
// and their edit masks declared from the table definitions.
class MainTable : public dataset::Table {
public:
    explicit MainTable(const QString& name);
};
