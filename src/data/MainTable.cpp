/*
 * Looks its definition up by table name, so constructing one under any other name throws
 * DatabaseError before any field exists.
 */
#include "MainTable.h"

#include "TableDefinitions.h"

MainTable::MainTable(const QString& name)
    : dataset::Table(name)
{
    const tables::TableDefinition& definition = tables::mainTable(name);
    setFileName(definition.fileName);
    for (const dataset::FieldDef& field : definition.schema.fields)
        addField(field, definition.editMasks.value(field.name));
}
