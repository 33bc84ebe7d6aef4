// tomaril-tabelas: the table sets it makes open in the data module, the
// sample is consistent, and it never touches a folder that holds a table.
#include <TestApplication.h>

#include <data/DataModuloForm.h>
#include <data/TableDefinitions.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The default exit code of -1 marks a run that gave no result; the tool itself returns 0, 1 or 2.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// A tool that does not start, takes over 60 seconds or crashes gives the default Run, so the
// caller's exit code check fails.
Run runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(TOMARIL_TABELAS), arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// The folder is the working directory only while the module is constructed, so the module has to
// find its tables at that point. The former directory is back before any test code goes on.
std::unique_ptr<TDataModulo> moduleIn(const QString& folder)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    auto module = std::make_unique<TDataModulo>();
    QDir::setCurrent(previous);
    return module;
}

// In the order of the definitions; a caller that compares with a directory listing has to sort
// them.
QStringList tableFileNames()
{
    QStringList names;
    for (const tables::TableDefinition& definition : tables::mainTables())
        names << definition.fileName;
    return names;
}

// Every file of the folder with a hash of its content.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Keyed by file name, so comparing two snapshots reveals an added, a removed and a changed
    // file alike.
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        file.open(QIODevice::ReadOnly);
        files.insert(info.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

} // namespace

// Runs the tool as a separate process, judges it by exit code, output and files, and reads the
// tables it made back through the data module.
class TabelasTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void emptySetOpensInTheDataModule();
    void sampleSetIsConsistent();
    void refusesAFolderHoldingATable_data();
    void refusesAFolderHoldingATable();
    void refusesBadArguments_data();
    void refusesBadArguments();
};

// Qt Test calls this after each test function and each data row. An error the application
// collected fails the test that caused it, and taking the errors keeps them from the next one.
void TabelasTest::cleanup()
{
    QCOMPARE(testsupport::TestApplication::instance().takeErrors(), QStringList());
}

void TabelasTest::emptySetOpensInTheDataModule()
{
    QTemporaryDir root;
    // Neither level exists yet, so the tool has to create both.
    const QString folder = QDir(root.path()).filePath(QStringLiteral("dados/novos"));
    const Run run = runTool({folder});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // One newline means the whole report is a single line.
    QCOMPARE(run.out.count(u'\n'), 1);
    QVERIFY2(run.out.startsWith(QStringLiteral("Criadas")) && run.out.contains(folder), qPrintable(run.out));
    // Equality, not mere presence: a journal or other file left behind would fail here too.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), [] {
        QStringList names = tableFileNames();
        names.sort();
        return names;
    }());

    // The main tables must already be active once the module is constructed, whereas LivroP and
    // ClienteP are opened by the test.
    auto module = moduleIn(folder);
    for (dataset::Table* table : module->TabelasPrincipais()) {
        QVERIFY2(table->active(), qPrintable(table->name()));
        QCOMPARE(table->recordCount(), 0);
    }
    module->LivroP.open();
    module->ClienteP.open();
    QVERIFY(module->LivroP.isEmpty());
}

void TabelasTest::sampleSetIsConsistent()
{
    // This folder exists and is empty, which the tool must accept as well as a missing one.
    QTemporaryDir folder;
    const Run run = runTool({QStringLiteral("--exemplo"), folder.path()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.count(u'\n'), 1);
    auto module = moduleIn(folder.path());
    // Accepts "80210-170" but not "80210170".
    const QRegularExpression cep(QStringLiteral("^\\d{5}-\\d{3}$"));

    QCOMPARE(module->Biblioteca.recordCount(), 1);
    QVERIFY(!module->BibliotecaNome.asString().isEmpty());
    QVERIFY(cep.match(module->BibliotecaCEP.asString()).hasMatch());

    QVERIFY(module->Cliente.recordCount() >= 10 && module->Cliente.recordCount() <= 15);
    for (module->Cliente.first(); !module->Cliente.eof(); module->Cliente.next()) {
        QVERIFY(!module->ClienteNome.asString().isEmpty());
        QVERIFY(!module->ClienteEndereco.asString().isEmpty());
        QCOMPARE(module->ClienteUF.asString().size(), 2);
        QVERIFY2(cep.match(module->ClienteCep.asString()).hasMatch(), qPrintable(module->ClienteCep.asString()));
        QVERIFY(module->ClienteNascimento.asDate() < module->ClienteCadastro.asDate());
        QCOMPARE(module->ClienteContador.asInteger(), 0);
    }

    // Filled while checking for duplicates, then used to look up the author each book names.
    QSet<QString> authors;
    for (module->Autor.first(); !module->Autor.eof(); module->Autor.next()) {
        QVERIFY2(!authors.contains(module->AutorAutor.asString()), qPrintable(module->AutorAutor.asString()));
        authors.insert(module->AutorAutor.asString());
    }
    // Maps each style's name to its code, as text, because the books carry both.
    QHash<QString, QString> styleCodes;
    for (module->Estilo.first(); !module->Estilo.eof(); module->Estilo.next())
        styleCodes.insert(module->EstiloEstilo.asString(), module->EstiloCodigo.asString());

    QVERIFY(module->Livro.recordCount() >= 24);
    QSet<QString> authorsOfBooks;
    QSet<QString> stylesOfBooks;
    for (module->Livro.first(); !module->Livro.eof(); module->Livro.next()) {
        const QString title = module->LivroTtulo.asString();
        QVERIFY(!title.isEmpty());
        QVERIFY2(authors.contains(module->LivroNomeAutor.asString()), qPrintable(title));
        QVERIFY2(styleCodes.contains(module->LivroNomeEstilo.asString()), qPrintable(title));
        // A book repeats the style's code beside its name, and the two must agree with the same
        // Estilo record.
        QCOMPARE(module->LivroCEstilo.asString(), styleCodes.value(module->LivroNomeEstilo.asString()));
        QVERIFY(!module->LivroRetirada.asBoolean());
        QCOMPARE(module->LivroContador.asInteger(), 0);
        QVERIFY(module->LivroAquisicao.asDate().isValid());
        authorsOfBooks.insert(module->LivroNomeAutor.asString());
        stylesOfBooks.insert(module->LivroNomeEstilo.asString());
    }
    // Each book's author and style were found above; equal sets add the reverse, that no author or
    // style is without a book.
    QCOMPARE(authorsOfBooks, authors);
    QCOMPARE(stylesOfBooks, QSet<QString>(styleCodes.keyBegin(), styleCodes.keyEnd()));
    QCOMPARE(module->Retirada.recordCount(), 0);
}

// Four rows for each table file: the exact name without and with the sample, lower case without
// it, upper case with it.
void TabelasTest::refusesAFolderHoldingATable_data()
{
    QTest::addColumn<QString>("present");
    QTest::addColumn<bool>("sample");
    for (const QString& name : tableFileNames()) {
        QTest::addRow("%s", qPrintable(name)) << name << false;
        QTest::addRow("%s, with the sample", qPrintable(name)) << name << true;
        QTest::addRow("%s in lower case", qPrintable(name)) << name.toLower() << false;
        QTest::addRow("%s in upper case, with the sample", qPrintable(name)) << name.toUpper() << true;
    }
}

void TabelasTest::refusesAFolderHoldingATable()
{
    QFETCH(QString, present);
    QFETCH(bool, sample);

    QTemporaryDir folder;
    QFile existing(QDir(folder.path()).filePath(present));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    // Not a database at all, so the refusal has to rest on the file's name and not on its content.
    existing.write("the librarian's own data");
    existing.close();
    const auto before = snapshot(folder.path());

    const QStringList arguments{folder.path()};
    const Run run = runTool(sample ? QStringList{QStringLiteral("--exemplo")} + arguments : arguments);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    // The message must give the name as it is spelled on disk, "livro.db" for instance, not as the
    // definition has it.
    QVERIFY2(run.err.startsWith(QStringLiteral("Erro:")) && run.err.contains(present), qPrintable(run.err));
    // Shows both that the existing file kept its bytes and that no other table was made beside it.
    QCOMPARE(snapshot(folder.path()), before);
}

void TabelasTest::refusesBadArguments_data()
{
    // The last row has two arguments left, so it is refused by their number before the dash
    // matters.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no folder") << QStringList{};
    QTest::newRow("only the option") << QStringList{"--exemplo"};
    QTest::newRow("two folders") << QStringList{"a", "b"};
    QTest::newRow("unknown option") << QStringList{"--vazio", "a"};
}

void TabelasTest::refusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir cwd;
    const QString previous = QDir::currentPath();
    // The tool inherits this directory, so a relative folder such as "a" would appear in it and
    // fail the last check.
    QDir::setCurrent(cwd.path());
    const Run run = runTool(arguments);
    QDir::setCurrent(previous);
    // Wrong usage gives 2, which keeps it apart from the 1 of a refused folder.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(QStringLiteral("Uso: tomaril-tabelas [--exemplo] PASTA")), qPrintable(run.err));
    QVERIFY(QDir(cwd.path()).isEmpty());
}

// The application is made before the test object, and cleanup depends on it.
TOMARIL_TEST_MAIN(TabelasTest)
#include "tst_tabelas.moc"
