/*
 * Builds the fixed list of main-table definitions and answers lookups in it. Small helpers turn
 * literals into field and index records, define joins them with a file name and edit masks, and
 * makeMainTables puts the results in order. The list is built on the first call of mainTables and
 * shared by reference from then on; mainTable searches it by schema name. MainTable takes its file
 * name, fields and masks from an entry found this way.
 */
#include "TableDefinitions.h"

#include <dataset/Errors.h>

namespace tables {

namespace {

using dataset::FieldDef;
using dataset::FieldKind;
using dataset::IndexDef;

FieldDef text(const char* name, int size)
{
    // Names are decoded as UTF-8 because some, such as "Título", hold an accented letter, which
    // Latin-1 decoding would turn into two characters.
    return {QString::fromUtf8(name), FieldKind::Text, size};
}

// For the kinds whose width is not chosen per field; the size is left at 0.
FieldDef ofKind(const char* name, FieldKind kind)
{
    return {QString::fromUtf8(name), kind, 0};
}

IndexDef ascending(const char* name, const char* field)
{
    // A key of one field; the flag beside the field means descending, so it is false here and true
    // in the helper below.
    return {QString::fromUtf8(name), {{QString::fromUtf8(field), false}}};
}

// The counter indexes run from the highest count down, as the statistics reports list them.
IndexDef descending(const char* name, const char* field)
{
    return {QString::fromUtf8(name), {{QString::fromUtf8(field), true}}};
}

// Every date field takes the same mask; the two postal codes differ in their blank.
TableDefinition define(const char* fileName, dataset::TableSchema schema, QHash<QString, QString> masks = {})
{
    // Runs before the return moves schema away. An insert replaces a mask already given under the
    // same name, so a date field cannot have one of its own. Cliente, for example, arrives with a
    // mask for Cep and leaves with three: Cep, Nascimento and Cadastro.
    for (const FieldDef& field : schema.fields)
        if (field.kind == FieldKind::Date)
            masks.insert(field.name, QStringLiteral("99/99/99;1;_"));
    return {QString::fromUtf8(fileName), std::move(schema), std::move(masks)};
}

// Index names are used as plain strings by other code: returnCurrentLoan selects "icodigo" on
// Livro, so a rename here must be made there too. Retirada keeps its codes as text while Codigo in
// Livro is a number, which is why that function converts a Clivro of "12" to 12 before it
// searches.
QList<TableDefinition> makeMainTables()
{
    return {
        define("Biblioteca.db",
               {QStringLiteral("Biblioteca"),
                {text("Nome", 40), text("Endereco", 40), text("Bairro", 30), text("Cidade", 40), text("UF", 2),
                 text("CEP", 9)},
                {}},
               {{QStringLiteral("CEP"), QStringLiteral("99999\\-999;1; ")}}),
        define("Cliente.DB",
               {QStringLiteral("Cliente"),
                {text("Nome", 40), text("Endereco", 40), text("Bairro", 30), text("Cidade", 40), text("UF", 2),
                 text("Cep", 9), ofKind("Nascimento", FieldKind::Date), ofKind("Cadastro", FieldKind::Date),
                 text("Telefone", 14), text("Fax", 14), text("CGC", 18), text("E-mail", 40),
                 ofKind("Ccodigo", FieldKind::AutoInc), ofKind("Contador", FieldKind::Integer)},
                {ascending("Inome", "Nome"), descending("iContador", "Contador"), ascending("iCcodigo", "Ccodigo")}},
               {{QStringLiteral("Cep"), QStringLiteral("99999-999;1;_")}}),
        define("Livro.DB",
               {QStringLiteral("Livro"),
                {text("CAutor", 5), text("Título", 40), text("CEstilo", 5), ofKind("Aquisicao", FieldKind::Date),
                 text("Localizacao", 20), text("Comentarios", 100), ofKind("Codigo", FieldKind::AutoInc),
                 ofKind("Retirada", FieldKind::Boolean), text("NomeAutor", 40), text("NomeEstilo", 40),
                 ofKind("Contador", FieldKind::Integer), text("Tradutor", 40), text("Editora", 40)},
                {ascending("Ititulo", "Título"), ascending("icodigo", "Codigo"), ascending("iNomeAutor", "NomeAutor"),
                 ascending("iNomeEstilo", "NomeEstilo"), ascending("iLocalizacao", "Localizacao"),
                 descending("icontador", "Contador")}}),
        define("Autor.db",
               {QStringLiteral("Autor"),
                {ofKind("Codigo", FieldKind::AutoInc), text("Autor", 40)},
                {ascending("Iautor", "Autor")}}),
        define("Estilo.db",
               {QStringLiteral("Estilo"),
                {text("Estilo", 40), ofKind("Codigo", FieldKind::AutoInc)},
                {ascending("Iestilo", "Estilo")}}),
        define("Retirada.DB",
               {QStringLiteral("Retirada"),
                {text("CCliente", 5), text("Cautor", 5), text("Clivro", 5), ofKind("DataRetirada", FieldKind::Date),
                 ofKind("DataEntrega", FieldKind::Date), ofKind("Valor", FieldKind::Currency),
                 ofKind("Retirada", FieldKind::Boolean), text("Titulo", 40), text("Nome", 40)},
                {ascending("inome", "Nome"), ascending("ititulo", "Titulo")}}),
    };
}

} // namespace

const QList<TableDefinition>& mainTables()
{
    // Initialised once, on first use, and constant afterwards, so references to its entries stay
    // valid for as long as the program runs.
    static const QList<TableDefinition> definitions = makeMainTables();
    return definitions;
}

const TableDefinition& mainTable(const QString& name)
{
    // The comparison is case-sensitive and uses the schema name, not the file name: "Livro"
    // matches, "livro" and "Livro.DB" throw.
    for (const TableDefinition& definition : mainTables())
        if (definition.schema.name == name)
            return definition;
    throw dataset::DatabaseError(QStringLiteral("%1 is not a main table").arg(name));
}

} // namespace tables
