// The counter reset over a large library: every borrower's and every book's
// Contador back to 0, as the reset dialog runs it through the data module.
//
//   maintenance_bench [--rows=N] [benchmark flags]     (N defaults to 100000)

#include <data/DataModuloForm.h>
#include <data/TableDefinitions.h>
#include <dataset/Schema.h>

#include <RawFile.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>

namespace {

int rows = 100000;

// Runs `sql` on one table file, with the collation its indexes use.
void onFile(const QString& path, const std::string& sql)
{
    rawfile::Raw(path).exec(QByteArray::fromStdString(sql));
}

// The six files, with `rows` borrowers and books counted 1 to 9 times.
void makeLibrary(const QString& folder)
{
    for (const tables::TableDefinition& table : tables::mainTables())
        dataset::createTableFile(QDir(folder).filePath(table.fileName), table.schema);
    const std::string n = std::to_string(rows);
    onFile(QDir(folder).filePath(QStringLiteral("Cliente.DB")),
           "WITH RECURSIVE i(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM i WHERE k < " + n
               + ") INSERT INTO Cliente (Nome, Ccodigo, Contador) SELECT 'Leitor ' || k, k, 1 + k % 9 FROM i");
    onFile(QDir(folder).filePath(QStringLiteral("Livro.DB")),
           "WITH RECURSIVE i(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM i WHERE k < " + n
               + ") INSERT INTO Livro (\"Título\", Codigo, Retirada, Contador) SELECT 'Livro ' || k, k, 0, 1 + k % 9 FROM i");
}

void countAgain(const QString& folder)
{
    onFile(QDir(folder).filePath(QStringLiteral("Cliente.DB")), "UPDATE Cliente SET Contador = 1 + rowid % 9");
    onFile(QDir(folder).filePath(QStringLiteral("Livro.DB")), "UPDATE Livro SET Contador = 1 + rowid % 9");
}

void counterReset(benchmark::State& state)
{
    QTemporaryDir folder;
    makeLibrary(folder.path());
    QDir::setCurrent(folder.path());
    for (auto _ : state) {
        state.PauseTiming();
        auto module = std::make_unique<TDataModulo>();
        module->closeMainTables();
        countAgain(folder.path());
        module->openMainTables();
        // The most-lent report leaves the books on their counter order.
        module->Livro.setIndexName(QStringLiteral("icontador"));
        state.ResumeTiming();
        module->resetCounters();
    }
    state.counters["rows per table"] = rows;
}

BENCHMARK(counterReset)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rows=", 7) == 0)
            rows = std::atoi(argv[i] + 7);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
