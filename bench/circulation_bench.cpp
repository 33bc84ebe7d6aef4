// What a loan and a return cost in a folder of the six table files on the
// ordinary disk: a plain post of a book, a loan posted with its bookkeeping,
// and a return, each through the data module as the windows make them.
//
//   circulation_bench [--dir=/var/tmp/tomaril-circulation] [--books=10000] [benchmark flags]

#include "Circulation.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLocale>

#include <memory>

namespace {

QString folder = QStringLiteral("/var/tmp/tomaril-circulation");
int books = 10000;

std::unique_ptr<TDataModulo> module;
std::mt19937 chooser(7);

void post(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        module->Livro.locate(QStringLiteral("Codigo"), int(chooser() % unsigned(books)) + 1);
        module->Livro.edit();
        module->LivroLocalizacao.setValue(QStringLiteral("E-%1").arg(++n));
        state.ResumeTiming();
        module->Livro.post();
    }
}

// Timed: Insere to Confirma with the rules; the return that frees the book is not.
void loan(benchmark::State& state)
{
    for (auto _ : state) {
        if (!circulation::lendOne(*module, chooser))
            state.SkipWithError("no book left");
        state.PauseTiming();
        circulation::returnOne(*module, chooser);
        state.ResumeTiming();
    }
}

void giveBack(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        circulation::lendOne(*module, chooser);
        state.ResumeTiming();
        if (!circulation::returnOne(*module, chooser))
            state.SkipWithError("no loan");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--dir=")))
            folder = argument.mid(6);
        else if (argument.startsWith(QLatin1String("--books=")))
            books = argument.mid(8).toInt();
        else
            rest.push_back(argv[i]);
    }
    circulation::makeFolder(folder, books, books);
    QDir::setCurrent(folder);
    module = std::make_unique<TDataModulo>();
    // A folder with loans out already, as a library has.
    for (int i = 0; i < 100; ++i)
        circulation::lendOne(*module, chooser);

    struct Case {
        const char* name;
        void (*function)(benchmark::State&);
    };
    for (const Case& measured : {Case{"post of a book", post}, Case{"loan", loan}, Case{"return", giveBack}})
        benchmark::RegisterBenchmark(measured.name, measured.function)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    module.reset();
    return 0;
}
