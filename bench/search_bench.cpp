// The comment search's scan over a book table of 100,000 books with the
// book window and the key search window open (both follow every move),
// beside the raw SQLite statement that reads the same comments in the same
// order over the same file, once with a text that hits no book and once with
// one that hits nearly all. Prints the medians and their ratios at the end.
//
//   search_bench [--rows=100000] [--dir=/tmp/tomaril-search-bench] [--scan-only=TEXT] [benchmark flags]
//
// --scan-only runs one scan with the windows open and nothing else, for a
// profiler. The windows are drawn on the offscreen platform unless
// QT_QPA_PLATFORM names another.

#include <data/DataModuloForm.h>
#include <data/TableDefinitions.h>
#include <dataset/Collation.h>
#include <dataset/Schema.h>
#include <dataset/Table.h>
#include <dbwidgets/ComboEdit.h>
#include <dbwidgets/StringGrid.h>
#include <forms/FormLayout.h>
#include <records/Livro.h>
#include <search/Pesquisa.h>
#include <search/PesquisaComentario.h>

#include "BenchData.h"

#include <RawFile.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

// The folder and the row count are set from the command line in main before anything reads them;
// the path functions below look at them on each call.
QString benchDir = QStringLiteral("/tmp/tomaril-search-bench");
int rows = 100000;

// A text in nearly every comment (all but one book in a hundred), and one in none.
const QString hitsNearlyAll = QStringLiteral("LIVRO");
const QString hitsNone = QStringLiteral("zzzz");

using benchdata::authors;
using benchdata::styles;
using benchdata::titleFor;
using rawfile::Raw;

// Each size has its own folder, so tables of 1,000 and of 100,000 books can be kept side by side.
QString folderFor(int count)
{
    return QDir(benchDir).filePath(QString::number(count));
}

QString bookFile()
{
    return QDir(folderFor(rows)).filePath(QStringLiteral("Livro.DB"));
}

// The six files, with authors and styles that the books name, made once per
// size and kept.
void generate()
{
    const QString folder = folderFor(rows);
    // The marker file is written last, so its presence means that all the tables were filled.
    // Without it the folder is deleted and built again from nothing.
    if (QFile::exists(QDir(folder).filePath(QStringLiteral("complete"))))
        return;
    std::fprintf(stderr, "generating %d books in %s ...\n", rows, qPrintable(folder));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const tables::TableDefinition& definition : tables::mainTables())
        dataset::createTableFile(QDir(folder).filePath(definition.fileName), definition.schema);
    {
        Raw authorFile(QDir(folder).filePath(QStringLiteral("Autor.db")));
        for (const char* author : authors) {
            benchdata::Statement insert(authorFile.handle(), "INSERT INTO Autor (Autor) VALUES (?1)");
            insert.text(1, author);
            insert.step();
        }
        // The styles go in by array order, because the books below refer to a style by its
        // position plus one.
        Raw styleFile(QDir(folder).filePath(QStringLiteral("Estilo.db")));
        for (const char* style : styles) {
            benchdata::Statement insert(styleFile.handle(), "INSERT INTO Estilo (Estilo) VALUES (?1)");
            insert.text(1, style);
            insert.step();
        }
    }
    Raw books(bookFile());
    books.exec("BEGIN");
    benchdata::Statement insert(books.handle(),
        "INSERT INTO Livro (\"Título\", CEstilo, Aquisicao, Localizacao, Comentarios, Retirada, NomeAutor, "
        "NomeEstilo, Contador, Editora) VALUES (?1, ?2, '2020-01-01', ?3, ?4, ?5, ?6, ?7, 0, 'Editora')");
    // Fixed seed for repeatable books. The draws follow in a set order for each row, so one more
    // draw in the loop changes all the values after it.
    std::mt19937 random(42);
    for (int i = 1; i <= rows; ++i) {
        const QByteArray title = titleFor(random);
        // Drawn once and kept, because the style's number and its name must agree: index 0 gives
        // the number 1 and the name styles[0].
        const std::size_t style = random() % std::size(styles);
        insert.text(1, title);
        insert.text(2, QByteArray::number(int(style) + 1));
        insert.text(3, "E-" + QByteArray::number(int(random() % 500)));
        // Every hundredth book gets a comment without the word "livro". Of 100,000 books 1,000
        // miss and 99,000 are hit.
        insert.text(4, i % 100 == 0 ? QByteArray("Sem nota.") : "Comentário do livro " + QByteArray::number(i));
        insert.text(5, random() % 10 == 0 ? "1" : "0");
        insert.text(6, authors[random() % std::size(authors)]);
        insert.text(7, styles[style]);
        insert.step();
        // SQLite refuses new values on a statement that has been stepped and not reset.
        insert.reset();
    }
    books.exec("COMMIT");
    // Only the existence of this file counts; it stays empty. It must come after the commit, or a
    // broken run could pass for a finished one.
    QFile complete(QDir(folder).filePath(QStringLiteral("complete")));
    complete.open(QIODevice::WriteOnly);
}

// The program's windows on the bench folder: the data module, an MDI area,
// the book window and the key search window, and a comment search window
// made afresh for each scan (its grid only grows).
class Windows {
public:
    explicit Windows(bool companions)
        : m_area(std::make_unique<QMdiArea>())
    {
        const QString previous = QDir::currentPath();
        // The data module is constructed with the bench folder as the current directory. The old
        // directory is put back at once, so that a relative --dir still leads to the same place in
        // later calls.
        QDir::setCurrent(folderFor(rows));
        m_module = std::make_unique<TDataModulo>();
        QDir::setCurrent(previous);
        // The global pointer is set before any window is made and cleared only after they are
        // gone.
        DataModulo = m_module.get();
        m_area->resize(1024, 768);
        m_area->show();
        if (companions) {
            new TLivroForm(m_area.get(), command(0));
            new TPesquisaForm(m_area.get(), command(1));
        }
    }

    ~Windows()
    {
        // The area goes first, with its windows, while the data module, the actions and the
        // buttons still exist. Left to the members' own order, the actions and buttons would be
        // destroyed before the windows that were given their addresses.
        m_area.reset();
        DataModulo = nullptr;
    }

    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    TPesquisaComForm* openCommentSearch(const QString& text)
    {
        auto* form = new TPesquisaComForm(m_area.get(), command(2));
        form->CE1->setText(text);
        // Handles the events of opening here, so that they do not fall into the timed search.
        QCoreApplication::processEvents();
        return form;
    }

    static void close(TPesquisaComForm* form)
    {
        // The form sits inside a subwindow, and it is that one which is closed. The form must not
        // be used afterwards.
        form->parentWidget()->close();
        // Deferred deletions normally wait for an event loop, and none runs between scans.
        // Delivering them here keeps closed forms from piling up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    // Slot 0 is for the book window, 1 for the key search and 2 for the comment search. Each new
    // comment search reuses slot 2, so the last one has to be closed first.
    OpenOnceCommand command(int which)
    {
        return {&m_items[which], &m_buttons[which]};
    }

    std::unique_ptr<TDataModulo> m_module;
    std::unique_ptr<QMdiArea> m_area;
    QAction m_items[3];
    QToolButton m_buttons[3];
};

// Times only the button's search; opening and closing the form fall in the pauses. The windows are
// built once per call, outside the loop.
void scan(benchmark::State& state, const QString& text, bool companions)
{
    Windows windows(companions);
    std::int64_t hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TPesquisaComForm* form = windows.openCommentSearch(text);
        state.ResumeTiming();
        form->CE1ButtonClick();
        state.PauseTiming();
        // Two of the grid's rows are not counted as hits: 99,002 rows mean 99,000 hits. The count
        // is read before the form is closed.
        hits = form->SG1->rowCount() - 2;
        Windows::close(form);
        state.ResumeTiming();
    }
    state.counters["hits"] = double(hits);
}

void rawScan(benchmark::State& state, const QString& text)
{
    Raw raw(bookFile());
    // FOLD is not one of SQLite's built-in collations, so this statement needs a connection on
    // which it is registered.
    benchdata::Statement select(raw.handle(), "SELECT Comentarios, instr(lower(Comentarios), ?1) FROM Livro ORDER BY \"Título\" COLLATE FOLD");
    // The text is lowered because the statement lowers the comments too; "LIVRO" would otherwise
    // match none of them.
    select.text(1, text.toLower().toUtf8());
    std::int64_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        while (select.step()) {
            // Fetches the comment although only the second column is counted, so that the baseline
            // also pays for reading it.
            benchmark::DoNotOptimize(sqlite3_column_text(select.handle(), 0));
            // instr counts from 1 and gives 0 for no match: "livro" in "comentário do livro 7"
            // gives 15.
            hits += sqlite3_column_int(select.handle(), 1) > 0;
        }
        select.reset();
    }
    state.counters["hits"] = double(hits);
}

// Prints as usual and also keeps each median under the name without the suffixes for iterations
// and repetitions, such as "no hit/raw", which main looks up for its table.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime(); // ms
    }
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv)
{
    // The platform has to be chosen before the QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // An empty configuration folder keeps the user's own settings out of the run. It is declared
    // before the application and so removed after it.
    QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", configuration.path().toUtf8());
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    forms::useWindowFont();
    std::vector<char*> rest;
    QString scanOnly;
    // Kept apart from the text, so that an empty --scan-only= still asks for the single scan.
    bool scanOnlyGiven = false;
    // Starts at 0 so that the program name stays first in the list, where the benchmark library
    // expects it. The bench's own flags are held back from that library.
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--rows=")))
            rows = argument.mid(7).toInt();
        else if (argument.startsWith(QLatin1String("--dir=")))
            benchDir = argument.mid(6);
        else if (argument.startsWith(QLatin1String("--scan-only="))) {
            scanOnly = argument.mid(12);
            scanOnlyGiven = true;
        } else
            rest.push_back(argv[i]);
    }
    generate();
    if (scanOnlyGiven) {
        Windows windows(true);
        TPesquisaComForm* form = windows.openCommentSearch(scanOnly);
        form->CE1ButtonClick();
        std::printf("%d hits\n", form->SG1->rowCount() - 2);
        return 0;
    }

    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {{"no hit", hitsNone}, {"nearly all hit", hitsNearlyAll}};
    for (const Case& c : cases) {
        // The lambdas keep their own copy of the text, since they run only later.
        const QString text = c.text;
        const std::string name = c.name;
        // Three benchmarks per case, six in all. Each of the five repetitions calls its function
        // afresh and so builds its windows or statement anew. Milliseconds and wall-clock time are
        // what the reporter's medians hold.
        for (auto* registered : {
                 benchmark::RegisterBenchmark((name + "/raw").c_str(), [text](benchmark::State& s) { rawScan(s, text); }),
                 benchmark::RegisterBenchmark(
                     (name + "/alone").c_str(), [text](benchmark::State& s) { scan(s, text, false); }),
                 benchmark::RegisterBenchmark(
                     (name + "/windows").c_str(), [text](benchmark::State& s) { scan(s, text, true); })})
            registered->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
    }

    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-16s %10s %14s %14s %14s %10s\n", "scan", "books", "raw (ms)", "alone (ms)", "windows (ms)",
        "ratio");
    for (const Case& c : cases) {
        const std::string name = c.name;
        const auto raw = reporter.medians.find(name + "/raw");
        const auto alone = reporter.medians.find(name + "/alone");
        const auto windows = reporter.medians.find(name + "/windows");
        // A benchmark filter on the command line can leave out some of the three; a case without
        // all its medians gets no row.
        if (raw == reporter.medians.end() || alone == reporter.medians.end() || windows == reporter.medians.end())
            continue;
        // The ratio is the scan with windows over the raw one: 120 ms against 50 ms prints 2.40.
        std::printf("%-16s %10d %14.1f %14.1f %14.1f %10.2f\n", c.name, rows, raw->second, alone->second,
            windows->second, windows->second / raw->second);
    }
    benchmark::Shutdown();
    return 0;
}
