/*
 * Writes the records it is given as table files, opens a TDataModulo on them and makes the report
 * forms last. A test usually takes fullRecords(), changes or removes a table, and hands the result
 * to Fixture, then reaches a report through hosts. The module is published through the global
 * DataModulo, which the destructor sets to null, so only one Fixture may be alive at a time.
 */
#pragma once

// What the report tests share: a data folder with records of the tests'
// choosing, the data module on it, and the nine report host forms made
// after it, as the program has them once it has started.

#include <DataFolder.h>

#include <forms/FormLayout.h>
#include <reports/RClienteFreq.h>
#include <reports/RCliente.h>
#include <reports/REstilo.h>
#include <reports/RLivro.h>
#include <reports/RLivroL.h>
#include <reports/Rautor.h>
#include <reports/Rbiblioteca.h>
#include <reports/Rretirada.h>
#include <reports/rMaisRetirado.h>

#include <QDate>
#include <QHash>
#include <QList>

#include <memory>

namespace reportfixture {

using datafolder::Values;
using Records = QHash<QString, QList<Values>>; // by table

// One record of every table with every field filled.
inline Records fullRecords()
{
    // The literals hold accented letters such as those of "Título", so they are decoded as UTF-8.
    // The layout tests look for these values word for word on the printed pages: a value changed
    // here has to be changed there too.
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    return {
        {s("Biblioteca"),
         {{{s("Nome"), s("Biblioteca Pública Tomaril")}, {s("Endereco"), s("Rua das Flores, 120")},
           {s("Bairro"), s("Centro")}, {s("Cidade"), s("Campinas")}, {s("UF"), s("SP")}, {s("CEP"), s("13010-000")}}}},
        {s("Cliente"),
         {{{s("Nome"), s("Ana Souza")}, {s("Endereco"), s("Av. Brasil, 45")}, {s("Bairro"), s("Jardim")},
           {s("Cidade"), s("Santos")}, {s("UF"), s("SP")}, {s("Cep"), s("11010-200")},
           {s("Nascimento"), QDate(1990, 5, 4)}, {s("Cadastro"), QDate(2020, 1, 15)}, {s("Telefone"), s("3222-1111")},
           {s("Fax"), s("3222-2222")}, {s("CGC"), s("123.456.789-00")}, {s("E-mail"), s("ana@exemplo.br")},
           {s("Contador"), 7}}}},
        {s("Livro"),
         {{{s("CAutor"), s("1")}, {s("Título"), s("Dom Casmurro")}, {s("CEstilo"), s("1")},
           {s("Aquisicao"), QDate(2019, 8, 20)}, {s("Localizacao"), s("A-12")}, {s("Comentarios"), s("Clássico")},
           {s("Retirada"), true}, {s("NomeAutor"), s("Machado de Assis")}, {s("NomeEstilo"), s("Romance")},
           {s("Contador"), 4}, {s("Tradutor"), s("Nenhum")}, {s("Editora"), s("Garnier")}}}},
        {s("Autor"), {{{s("Autor"), s("Machado de Assis")}}}},
        {s("Estilo"), {{{s("Estilo"), s("Romance")}}}},
        {s("Retirada"),
         {{{s("CCliente"), s("1")}, {s("Cautor"), s("1")}, {s("Clivro"), s("1")},
           {s("DataRetirada"), QDate(2026, 12, 1)}, {s("DataEntrega"), QDate(2026, 12, 8)}, {s("Valor"), 12.5},
           {s("Retirada"), true}, {s("Titulo"), s("Dom Casmurro")}, {s("Nome"), s("Ana Souza")}}}},
    };
}

// The forms are held by value, so creating this struct constructs them all at once, in the order
// declared. Fixture does that only after DataModulo is set.
struct ReportHosts {
    TRbibliotecaForm biblioteca;
    TRClienteForm cliente;
    TRAutorForm autor;
    TREstilosForm estilos;
    TRLivroForm livro;
    TRLivroLForm livroL;
    TRRetiradaForm retirada;
    TRMaisRetiradoForm maisRetirado;
    TRClientesFreqForm clientesFreq;

    // Compares with the form's objectName, for example "RAutorForm". An unknown name ends the
    // program in qFatal, so callers may dereference the result without a test.
    ReportHostForm* byName(const QString& name)
    {
        for (ReportHostForm* form : std::initializer_list<ReportHostForm*>{
                 &biblioteca, &cliente, &autor, &estilos, &livro, &livroL, &retirada, &maisRetirado, &clientesFreq})
            if (form->objectName() == name)
                return form;
        qFatal("no report host form %s", qPrintable(name));
    }
};

// The six tables with `records`, the data module on them as DataModulo and
// the nine host forms; a table named in `missing` has no file.
class Fixture {
public:
    explicit Fixture(const Records& records = fullRecords(), const QStringList& missing = {})
    {
        forms::useWindowFont();
        for (const tables::TableDefinition& definition : tables::mainTables()) {
            const QString& table = definition.schema.name;
            if (missing.contains(table))
                continue;
            // A table that `records` doesn't mention yields an empty list, and its file is still
            // created, with no rows. That differs from a table in `missing`, which gets no file at
            // all.
            QList<QVariantList> rows;
            for (const Values& values : records.value(table))
                rows << datafolder::record(table, values);
            folder.create(definition.fileName, definition.schema, rows);
        }
        // Stays in scope to the end of the constructor, so the module and the forms are both
        // constructed under it.
        datafolder::CurrentDirectory here(folder.directory());
        module = std::make_unique<TDataModulo>();
        DataModulo = module.get();
        hosts = std::make_unique<ReportHosts>();
    }
    ~Fixture()
    {
        // The forms go while DataModulo still points to a live module. Left to the members' own
        // destruction, they would go after the pointer had been cleared.
        hosts.reset();
        DataModulo = nullptr;
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // Declared first and so destroyed last: the module is gone before the folder it works on.
    testsupport::TableFiles folder;
    std::unique_ptr<TDataModulo> module;
    std::unique_ptr<ReportHosts> hosts;
};

} // namespace reportfixture
