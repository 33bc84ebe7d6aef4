// The data module: opening the main tables, the fields, the index names and
// the two read-only views of the current loan.
#include "DataFolder.h"

#include <TestApplication.h>

#include <data/DataModuloForm.h>
#include <data/TableDefinitions.h>

#include <dataset/Errors.h>

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using datafolder::DataFolder;
using datafolder::record;
using dataset::FieldKind;

namespace {

// Lists the open tables in the order of TabelasPrincipais, so the result can be compared directly
// with the leading part of mainTableNames().
QStringList openTables(TDataModulo& module)
{
    QStringList open;
    for (dataset::Table* table : module.TabelasPrincipais())
        if (table->active())
            open << table->name();
    return open;
}

// The order of the definitions is also the expected opening order: the failure tests take the
// names before a given table as the ones that must be open.
QStringList mainTableNames()
{
    QStringList names;
    for (const tables::TableDefinition& definition : tables::mainTables())
        names << definition.schema.name;
    return names;
}

// Looks the kind up in the definitions, so a data row need not repeat it. A misspelt field name
// ends the whole run, as qFatal does not return.
FieldKind kindOf(const QString& table, const QString& field)
{
    for (const dataset::FieldDef& def : tables::mainTable(table).schema.fields)
        if (def.name == field)
            return def.kind;
    qFatal("no such field");
}

// The value of `field` on every record, walking the table from its first record.
QStringList walk(dataset::Table& table, const QString& field)
{
    // Follows whatever index the table is set to and leaves it at the end, so a caller who needs a
    // certain record has to move there afterwards.
    QStringList values;
    for (table.first(); !table.eof(); table.next())
        values << table.field(field).asString();
    return values;
}

} // namespace

class DataModuloTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void opensTheMainTablesOnTheirDesignIndexes();
    void missingFileStopsTheOpening_data();
    void missingFileStopsTheOpening();
    void unfitFileStopsTheOpening_data();
    void unfitFileStopsTheOpening();
    void fieldsAreDeclaredFromTheDefinitions();
    void indexNamesAreDistinctIgnoringCase();
    void everyIndexNameTheProgramWrites_data();
    void everyIndexNameTheProgramWrites();
    void viewsShowTheLoansBookAndBorrower_data();
    void viewsShowTheLoansBookAndBorrower();
    void tablesReopenFromTheDataDirectory();
    void onlyABirthDateReadsATwoDigitYearBehind_data();
    void onlyABirthDateReadsATwoDigitYearBehind();
};

// An error that a test provokes must be taken by that test; one left over fails it here.
void DataModuloTest::cleanup()
{
    QCOMPARE(testsupport::TestApplication::instance().takeErrors(), QStringList());
}

void DataModuloTest::opensTheMainTablesOnTheirDesignIndexes()
{
    DataFolder folder;
    auto module = folder.makeModule();
    QCOMPARE(openTables(*module), mainTableNames());
    QVERIFY(!module->LivroP.active());
    QVERIFY(!module->ClienteP.active());
    // These first records show that the indexes are in use. Each is stored second in its file but
    // sorts first by its text: "Dom Casmurro" comes before "Iracema" and "Vidas Secas", though
    // "Vidas Secas" was stored first.
    QCOMPARE(module->LivroTtulo.asString(), QStringLiteral("Dom Casmurro"));
    QCOMPARE(module->ClienteNome.asString(), QStringLiteral("Ana Souza"));
    QCOMPARE(module->AutorAutor.asString(), QStringLiteral("José de Alencar"));
    QCOMPARE(module->EstiloEstilo.asString(), QStringLiteral("Poesia"));
    // The sample data has no rows for loans, so this table is open but empty.
    QVERIFY(module->Retirada.isEmpty());
}

void DataModuloTest::onlyABirthDateReadsATwoDigitYearBehind_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QDate>("stored");
    // The same typed text, 01/01/45, gives 1945 for this field and 2045 for the other four.
    QTest::newRow("Cliente.Nascimento") << "Cliente" << "Nascimento" << QDate(1945, 1, 1);
    QTest::newRow("Cliente.Cadastro") << "Cliente" << "Cadastro" << QDate(2045, 1, 1);
    QTest::newRow("Livro.Aquisicao") << "Livro" << "Aquisicao" << QDate(2045, 1, 1);
    QTest::newRow("Retirada.DataRetirada") << "Retirada" << "DataRetirada" << QDate(2045, 1, 1);
    QTest::newRow("Retirada.DataEntrega") << "Retirada" << "DataEntrega" << QDate(2045, 1, 1);
}

// 45 is twenty years ahead at most, but nobody borrows before being born.
void DataModuloTest::onlyABirthDateReadsATwoDigitYearBehind()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QDate, stored);
    DataFolder folder;
    auto module = folder.makeModule();
    // Stays null if no main table has the name in the row; the check after the loop stops the test
    // before it is used.
    dataset::Table* edited = nullptr;
    for (dataset::Table* main : module->TabelasPrincipais())
        if (main->name() == table)
            edited = main;
    QVERIFY(edited);
    dataset::Field& date = edited->field(field);
    // The clock is fixed so that the result does not change with the day of the run. From June
    // 2026, 2045 lies less than twenty years ahead and is accepted, but as a birth date it would
    // be in the future and so becomes 1945.
    date.setClock([] { return QDate(2026, 6, 15); });
    // The text is set on a new record, which is cancelled at the end so that nothing is stored.
    edited->insert();
    date.setEditText(QStringLiteral("01/01/45"));
    QCOMPARE(date.asDate(), stored);
    edited->cancel();
}

void DataModuloTest::missingFileStopsTheOpening_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("open");
    const QStringList names = mainTableNames();
    // One row per main table. When the table at position i is missing, exactly the i tables before
    // it should be open: none for the first row, two for the third.
    for (qsizetype i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names[i])) << names[i] << names.mid(0, i);
}

void DataModuloTest::missingFileStopsTheOpening()
{
    QFETCH(QString, missing);
    QFETCH(QStringList, open);
    DataFolder folder({missing});
    auto module = folder.makeModule();

    // Taking the errors also empties the list, without which cleanup() would fail the test.
    const QStringList errors = testsupport::TestApplication::instance().takeErrors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(tables::mainTable(missing).fileName), qPrintable(errors.first()));
    QCOMPARE(openTables(*module), open);
    // The tables before the failure work; the closed ones refuse with the engine's error.
    if (!open.isEmpty()) {
        dataset::Table* first = module->TabelasPrincipais().front();
        first->insert();
        first->cancel();
    }
    // Expected in every row, including the one where only the last file is missing. This relies on
    // Retirada coming last among the main tables.
    QVERIFY_THROWS_EXCEPTION(dataset::DatabaseError, module->Retirada.insert());
}

void DataModuloTest::unfitFileStopsTheOpening_data()
{
    // `field` names the column to spoil or, in the last row, an index. An empty `newKind` means
    // removal; the error has to mention both the table and `inMessage`.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("newKind");
    QTest::addColumn<QString>("inMessage");

    QTest::newRow("text of another size") << "Livro" << "Título" << "Text30" << "Título";
    QTest::newRow("column missing") << "Cliente" << "Contador" << "" << "Contador";
    QTest::newRow("column of another kind") << "Retirada" << "Valor" << "Integer" << "Valor";
    QTest::newRow("design index missing") << "Autor" << "Iautor" << "" << "Iautor";
}

void DataModuloTest::unfitFileStopsTheOpening()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, newKind);
    QFETCH(QString, inMessage);

    // The folder leaves this table out, so that the spoiled file can be created in its place
    // below.
    DataFolder folder({table});
    const tables::TableDefinition& definition = tables::mainTable(table);
    // A copy, because the definition is shared and the data module checks the file against the
    // unchanged one.
    dataset::TableSchema schema = definition.schema;
    // Takes effect in the row that names the index Iautor; the rows naming a column are handled in
    // the loop.
    schema.indexes.removeIf([&](const dataset::IndexDef& index) { return index.name == field; });
    for (qsizetype i = 0; i < schema.fields.size(); ++i) {
        if (schema.fields[i].name != field)
            continue;
        if (newKind.isEmpty()) {
            schema.fields.removeAt(i);
            // Indexes that start with the removed column have to go too, or the file would be
            // created with an index on a column it lacks. For Contador of Cliente that is its
            // descending index.
            schema.indexes.removeIf(
                [&](const dataset::IndexDef& index) { return index.columns.first().field == field; });
        } else if (newKind == QStringLiteral("Text30")) {
            schema.fields[i].size = 30;
        } else {
            schema.fields[i].kind = FieldKind::Integer;
        }
        // Ends the search once the column is found. It also matters after a removal, which has
        // shifted the later columns down by one.
        break;
    }
    folder.files.create(definition.fileName, schema);
    auto module = folder.makeModule();

    const QStringList errors = testsupport::TestApplication::instance().takeErrors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(table) && errors.first().contains(inMessage), qPrintable(errors.first()));
    const QStringList names = mainTableNames();
    // The unfit table does not count as open, and the ones after it are not tried. Those before it
    // stay open.
    QCOMPARE(openTables(*module), names.mid(0, names.indexOf(table)));
}

void DataModuloTest::fieldsAreDeclaredFromTheDefinitions()
{
    DataFolder folder;
    auto module = folder.makeModule();
    // Fields are compared position by position, so their order in the table has to match the
    // definition as well.
    for (dataset::Table* table : module->TabelasPrincipais()) {
        const dataset::TableSchema& schema = tables::mainTable(table->name()).schema;
        // The table's field list counts in size_t while Qt's lists count in the signed qsizetype;
        // QCOMPARE wants both sides of one type.
        QCOMPARE(table->fields().size(), size_t(schema.fields.size()));
        for (qsizetype i = 0; i < schema.fields.size(); ++i) {
            const dataset::Field* field = table->fields()[size_t(i)];
            QCOMPARE(field->name(), schema.fields[i].name);
            QCOMPARE(field->kind(), schema.fields[i].kind);
            QCOMPARE(field->size(), schema.fields[i].size);
            if (field->kind() == FieldKind::Date)
                QCOMPARE(field->editMask().text(), QStringLiteral("99/99/99;1;_"));
        }
    }
    // Addresses are compared, not values: the named member must be the very object the table finds
    // under that name. The names chosen are ones where member and column are spelled differently.
    QCOMPARE(&module->LivroTtulo, &module->Livro.field(QStringLiteral("Título")));
    QCOMPARE(&module->ClienteEmail, &module->Cliente.field(QStringLiteral("E-mail")));
    QCOMPARE(&module->RetiradaTitulo, &module->Retirada.field(QStringLiteral("Titulo")));
    // The two masks look alike but are not the same. This one has a backslash before the hyphen
    // and ends in a space, the other has a bare hyphen and ends in an underscore.
    QCOMPARE(module->BibliotecaCEP.editMask().text(), QStringLiteral("99999\\-999;1; "));
    QCOMPARE(module->ClienteCep.editMask().text(), QStringLiteral("99999-999;1;_"));
    QVERIFY(module->Cliente.findField(QStringLiteral("e-MAIL")));
}

// The program writes one index as "Ititulo", "iTitulo" and "ititulo", so names are looked up
// without regard to case. Two indexes differing only in case could then not be told apart.
void DataModuloTest::indexNamesAreDistinctIgnoringCase()
{
    for (const tables::TableDefinition& definition : tables::mainTables()) {
        QStringList folded;
        for (const dataset::IndexDef& index : definition.schema.indexes) {
            QVERIFY2(!folded.contains(index.name.toLower()), qPrintable(index.name));
            folded << index.name.toLower();
        }
    }
}

void DataModuloTest::everyIndexNameTheProgramWrites_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("descending");

    // Takes plain UTF-8 literals, which serve both the printed row name and the QString columns;
    // fromUtf8 keeps the accent in "Título".
    const auto add = [](const char* table, const char* index, const char* field, bool descending) {
        QTest::addRow("%s %s", table, index) << QString::fromUtf8(table) << QString::fromUtf8(index)
                                            << QString::fromUtf8(field) << descending;
    };
    // Spellings that differ only in case are separate rows, because each must select the same
    // order.
    add("Cliente", "Inome", "Nome", false);
    add("Cliente", "inome", "Nome", false);
    // The Contador indexes are the descending ones, putting the highest count first.
    add("Cliente", "iContador", "Contador", true);
    add("Livro", "Ititulo", "Título", false);
    add("Livro", "iTitulo", "Título", false);
    add("Livro", "ititulo", "Título", false);
    add("Livro", "icodigo", "Codigo", false);
    add("Livro", "iNomeAutor", "NomeAutor", false);
    add("Livro", "iNomeEstilo", "NomeEstilo", false);
    add("Livro", "iLocalizacao", "Localizacao", false);
    add("Livro", "ilocalizacao", "Localizacao", false);
    add("Livro", "icontador", "Contador", true);
    add("Autor", "Iautor", "Autor", false);
    add("Autor", "iautor", "Autor", false);
    add("Estilo", "Iestilo", "Estilo", false);
    add("Estilo", "iestilo", "Estilo", false);
    add("Retirada", "inome", "Nome", false);
    add("Retirada", "ititulo", "Titulo", false);
}

void DataModuloTest::everyIndexNameTheProgramWrites()
{
    QFETCH(QString, table);
    QFETCH(QString, index);
    QFETCH(QString, field);
    QFETCH(bool, descending);

    // Five records whose values of `field` are stored out of order.
    DataFolder folder({table});
    const QStringList texts{"Dora", "Bia", "Eva", "Ana", "Caio"};
    // Each number is the rank of the text at the same place: "Dora" is fourth in the alphabet and
    // has 4. Text and number fields are therefore equally out of order in the file.
    const QList<int> numbers{4, 2, 5, 1, 3};
    QList<QVariantList> rows;
    // Decides whether a row is filled from the texts or the numbers, and which of the two expected
    // lists applies.
    const FieldKind kind = kindOf(table, field);
    for (qsizetype i = 0; i < texts.size(); ++i)
        rows << record(table, kind == FieldKind::Text ? datafolder::Values{{field, texts[i]}}
                                                       : datafolder::Values{{field, numbers[i]}});
    folder.files.create(tables::mainTable(table).fileName, tables::mainTable(table).schema,
                        kind == FieldKind::AutoInc ? QList<QVariantList>(5) : rows);
    // Made only after the file exists, since the module opens its tables while it is being
    // constructed.
    auto module = folder.makeModule();
    dataset::Table* subject = nullptr;
    for (dataset::Table* candidate : module->TabelasPrincipais())
        if (candidate->name() == table)
            subject = candidate;
    QVERIFY(subject && subject->active());

    // Set on a table that is already open, as the program does when it changes the order on
    // screen.
    subject->setIndexName(index);
    QStringList expected = kind == FieldKind::Text ? QStringList{"Ana", "Bia", "Caio", "Dora", "Eva"}
                                                   : QStringList{"1", "2", "3", "4", "5"};
    // A descending index has to give the exact reverse, so 1 to 5 becomes 5 to 1.
    if (descending)
        std::reverse(expected.begin(), expected.end());
    QCOMPARE(walk(*subject, field), expected);
}

void DataModuloTest::viewsShowTheLoansBookAndBorrower_data()
{
    QTest::addColumn<QString>("clivro");
    QTest::addColumn<QString>("ccliente");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("borrower");

    // The loan holds its codes as text. Code 3 is the third sample book, "Iracema", and code 2 the
    // second sample borrower, "Ana Souza".
    QTest::newRow("both known") << "3" << "2" << "Iracema" << "Ana Souza";
    QTest::newRow("both blank") << "" << "" << "(none)" << "(none)";
    QTest::newRow("unknown codes") << "99" << "7" << "(none)" << "(none)";
    // A code must be a number as a whole. Reading only the digits of "2a" would wrongly bring up
    // borrower 2.
    QTest::newRow("codes that are no numbers") << "x3" << "2a" << "(none)" << "(none)";
    QTest::newRow("book only") << "1" << "" << "Vidas Secas" << "(none)";
}

void DataModuloTest::viewsShowTheLoansBookAndBorrower()
{
    QFETCH(QString, clivro);
    QFETCH(QString, ccliente);
    QFETCH(QString, book);
    QFETCH(QString, borrower);

    // The folder is made without loans and then given a file with the single loan of the row. That
    // loan is thus the current record when the module opens, and the views follow it.
    DataFolder folder({QStringLiteral("Retirada")});
    folder.files.create(QStringLiteral("Retirada.DB"), tables::mainTable(QStringLiteral("Retirada")).schema,
                        {record(QStringLiteral("Retirada"), {{QStringLiteral("Clivro"), clivro},
                                                             {QStringLiteral("CCliente"), ccliente},
                                                             {QStringLiteral("Nome"), QStringLiteral("x")}})});
    auto module = folder.makeModule();
    // The module leaves both views closed, so they are opened here, once the loan is in place.
    module->LivroP.open();
    module->ClienteP.open();
    // An empty view has no record to read a field from, so it is checked first and shown as
    // "(none)".
    const auto shown = [](const dataset::Table& view, const char* field) {
        return view.isEmpty() ? QStringLiteral("(none)") : view.field(QString::fromUtf8(field)).asString();
    };
    QCOMPARE(shown(module->LivroP, "Título"), book);
    QCOMPARE(shown(module->ClienteP, "Nome"), borrower);
    // The view must hold the loan's book alone. A view that merely stood on the right book among
    // all three would pass the text comparison but not this one.
    QCOMPARE(module->LivroP.recordCount(), book == QStringLiteral("(none)") ? 0 : 1);
}

void DataModuloTest::tablesReopenFromTheDataDirectory()
{
    DataFolder folder;
    auto module = folder.makeModule();
    QTemporaryDir elsewhere;
    // Declared after the temporary directory, so the current directory is switched back before
    // that directory is removed.
    datafolder::CurrentDirectory moved(elsewhere.path());

    // The module has to remember its folder as an absolute path, as a relative one would now lead
    // to the new current directory.
    QCOMPARE(module->dataDirectory(), QDir(folder.files.directory()).absolutePath());
    // All tables are closed before the first is reopened, so none of them depends on another that
    // stayed open from before the move.
    for (dataset::Table* table : module->TabelasPrincipais())
        table->close();
    for (dataset::Table* table : module->TabelasPrincipais())
        table->open();
    module->LivroP.open();
    QCOMPARE(openTables(*module), mainTableNames());
    QCOMPARE(module->Livro.recordCount(), 3);
    // Opening a table by a path relative to the current directory might have created a file here;
    // the directory must still be empty.
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

TOMARIL_TEST_MAIN(DataModuloTest)
#include "tst_datamodulo.moc"
