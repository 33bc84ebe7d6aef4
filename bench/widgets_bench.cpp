// The data grid and the look-up lists over generated tables of 100,000 books
// and 100,000 borrowers (or the sizes given): showing, scrolling, jumping and
// searching, each a median of repetitions, and the process's memory after
// each size, to compare sizes.
//
//   widgets_bench [--rows=100000,1000000] [--dir=/tmp/tomaril-widgets-bench] [benchmark flags]

#include <data/TableDefinitions.h>
#include <dataset/Collation.h>
#include <dataset/DataSource.h>
#include <dataset/Field.h>
#include <dataset/Filter.h>
#include <dataset/Table.h>
#include <dbwidgets/DBGrid.h>
#include <dbwidgets/LookupCombo.h>

#include "BenchData.h"

#include <RawFile.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <memory>
#include <random>

namespace {

// Parent folder of the generated tables; main may replace it from --dir before anything is
// generated.
QString benchDir = QStringLiteral("/tmp/tomaril-widgets-bench");

using benchdata::authors;
using benchdata::styles;
using benchdata::titleFor;

// Kept as UTF-8 bytes, accents included. The 25 given names and 8 surnames make 200 pairs, so
// among 100,000 borrowers each pair comes up about 500 times, and only the number added at the end
// tells them apart.
const char* const givenNames[] = {"Ana", "Bruno", "Carla", "Daniel", "Elisa", "Fábio", "Gisele", "Hugo", "Íris",
                                  "João", "Karina", "Lucas", "Márcia", "Nuno", "Otávio", "Paula", "Raul", "Sílvia",
                                  "Tiago", "Úrsula", "Vera", "Wagner", "Xavier", "Yara", "Zeca"};
const char* const surnames[] = {"Silva", "Souza", "Oliveira", "Santos", "Pereira", "Lima", "Costa", "Ribeiro"};

QString folderFor(int rows)
{
    return QDir(benchDir).filePath(QString::number(rows));
}

// Books and borrowers, made once per size with the program's own schemas.
void generate(int rows)
{
    const QDir folder(folderFor(rows));
    // The marker is written last, so a run that stopped half-way leaves a folder without it and
    // the tables are made again. A marked folder is reused as it stands, even after a change to
    // the code below.
    if (folder.exists(QStringLiteral("done")))
        return;
    std::fprintf(stderr, "generating %d books and borrowers in %s ...\n", rows, qPrintable(folder.path()));
    QDir().mkpath(folder.path());
    // Retirada gets a table file but no rows: the look-up scenes need it open, not filled.
    for (const char* name : {"Livro", "Cliente", "Retirada"}) {
        const tables::TableDefinition& definition = tables::mainTable(QString::fromUtf8(name));
        // Clears what an unfinished run left, so that rows are not added to a table that already
        // holds some.
        QFile::remove(folder.filePath(definition.fileName));
        dataset::createTableFile(folder.filePath(definition.fileName), definition.schema);
    }
    // A fixed seed, so tables made again by the same build hold the same rows. Books and borrowers
    // draw from one sequence: an extra draw for the books changes the borrowers too.
    std::mt19937 random(42);
    {
        rawfile::Raw db(folder.filePath(tables::mainTable(QStringLiteral("Livro")).fileName));
        // One transaction for all the rows; without it SQLite would commit after each insert.
        db.exec("BEGIN");
        benchdata::Statement insert(db.handle(), "INSERT INTO Livro (\"Título\", Localizacao, Comentarios, Codigo, "
                                                 "Retirada, NomeAutor, NomeEstilo, Contador) VALUES (?1, ?2, ?3, ?4, 0, ?5, ?6, ?7)");
        for (int i = 1; i <= rows; ++i) {
            insert.text(1, titleFor(random));
            insert.text(2, "E-" + QByteArray::number(int(random() % 500)));
            insert.text(3, "Comentário do livro " + QByteArray::number(i));
            insert.integer(4, i);
            insert.text(5, authors[random() % std::size(authors)]);
            insert.text(6, styles[random() % std::size(styles)]);
            insert.integer(7, random() % 50);
            insert.run();
        }
        db.exec("PRAGMA user_version = " + QByteArray::number(rows));
        db.exec("COMMIT");
    }
    {
        rawfile::Raw db(folder.filePath(tables::mainTable(QStringLiteral("Cliente")).fileName));
        db.exec("BEGIN");
        benchdata::Statement insert(db.handle(), "INSERT INTO Cliente (Nome, Ccodigo, Contador) VALUES (?1, ?2, ?3)");
        for (int i = 1; i <= rows; ++i) {
            insert.text(1, QByteArray(givenNames[random() % std::size(givenNames)]) + ' '
                               + surnames[random() % std::size(surnames)] + ' ' + QByteArray::number(i));
            insert.integer(2, i);
            insert.integer(3, random() % 30);
            insert.run();
        }
        db.exec("PRAGMA user_version = " + QByteArray::number(rows));
        db.exec("COMMIT");
    }
    QFile done(folder.filePath(QStringLiteral("done")));
    done.open(QIODevice::WriteOnly);
}

// Gives the table its folder, file, fields and index before opening it. The caller owns the result
// and must keep it alive while a data source points at it.
std::unique_ptr<dataset::Table> openTable(int rows, const char* name, const QString& index)
{
    const tables::TableDefinition& definition = tables::mainTable(QString::fromUtf8(name));
    auto table = std::make_unique<dataset::Table>(QString::fromUtf8(name));
    table->setDirectory(folderFor(rows));
    table->setFileName(definition.fileName);
    for (const dataset::FieldDef& field : definition.schema.fields)
        table->addField(field, definition.editMasks.value(field.name));
    table->setIndexName(index);
    table->open();
    return table;
}

QString probeFor(std::mt19937& random)
{
    return QString::fromUtf8(benchdata::probeFor(random));
}

// ---- the grid of the key search window over the books

struct GridScene {
    // Members are destroyed from the last up: the window goes first with its child grid, then the
    // source, then the table. Another order could leave the grid tied to a destroyed table.
    std::unique_ptr<dataset::Table> books;
    dataset::DataSource source;
    QWidget window;
    dbwidgets::DBGrid* grid = nullptr;

    explicit GridScene(int rows)
        : books(openTable(rows, "Livro", QStringLiteral("iTitulo")))
    {
        source.setTable(books.get());
        books->findNearest(QStringLiteral("Noite"));
        window.resize(504, 213);
        window.show();
    }
    // Separate from the constructor so that gridShow can time it. The window owns the new grid,
    // and painting at the end brings the layout and the first paint into the measured time.
    void makeGrid()
    {
        grid = new dbwidgets::DBGrid(&window);
        grid->setGeometry(0, 74, 502, 137);
        QFont cells(QStringLiteral("Liberation Sans"));
        cells.setPixelSize(9);
        grid->setFont(cells);
        grid->setColumns({{QStringLiteral("NomeAutor"), QStringLiteral("Autor"), 160, std::nullopt},
                          {QStringLiteral("Título"), QString(), 160, std::nullopt},
                          {QStringLiteral("Localizacao"), QStringLiteral("Localização"), 77, std::nullopt},
                          {QStringLiteral("NomeEstilo"), QStringLiteral("Estilo"), 80, std::nullopt}});
        grid->setDataSource(&source);
        grid->show();
        grid->setFocus();
        paint();
    }
    // What the event loop does next: lays out and paints what changed.
    static void paint() { QCoreApplication::processEvents(); }
};

void gridShow(benchmark::State& state)
{
    GridScene scene(int(state.range(0)));
    for (auto _ : state) {
        // A fresh count, as after a change of the visible records.
        scene.books->setFilter(std::nullopt);
        scene.makeGrid();
        state.PauseTiming();
        // Not timed. Deleting a child widget takes it off its parent's list, so the window won't
        // delete it again; the next round's makeGrid replaces the pointer.
        delete scene.grid;
        state.ResumeTiming();
    }
}

void gridStep(benchmark::State& state)
{
    GridScene scene(int(state.range(0)));
    scene.makeGrid();
    bool down = false;
    for (auto _ : state) {
        // Down first, then Up, so the grid swings between neighbouring records however many rounds
        // run.
        down = !down;
        QTest::keyClick(scene.grid, down ? Qt::Key_Down : Qt::Key_Up);
        scene.paint();
    }
}

void gridPage(benchmark::State& state)
{
    GridScene scene(int(state.range(0)));
    scene.makeGrid();
    // Counts key presses: 0 to 9 divided by 10 give 0 and go down, 10 to 19 give 1 and go up. The
    // 20 iterations set in main thus make one trip there and back.
    int pages = 0;
    for (auto _ : state) {
        // Ten pages down, ten back up, and again.
        QTest::keyClick(scene.grid, (pages++ / 10) % 2 ? Qt::Key_PageUp : Qt::Key_PageDown);
        scene.paint();
    }
}

void gridEnds(benchmark::State& state)
{
    GridScene scene(int(state.range(0)));
    scene.makeGrid();
    bool end = false;
    for (auto _ : state) {
        end = !end;
        QTest::keyClick(scene.grid, end ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
        scene.paint();
    }
}

void gridNearest(benchmark::State& state)
{
    GridScene scene(int(state.range(0)));
    scene.makeGrid();
    // Seeded inside the function, so each repetition searches for the same texts in the same
    // order.
    std::mt19937 random(7);
    for (auto _ : state) {
        scene.books->findNearest(probeFor(random));
        scene.paint();
    }
}

void gridThumb(benchmark::State& state)
{
    GridScene scene(int(state.range(0)));
    scene.makeGrid();
    QScrollBar* bar = scene.grid->verticalScrollBar();
    std::mt19937 random(5);
    for (auto _ : state) {
        // The + 1 makes the maximum itself reachable: with a maximum of 999 the remainder runs
        // from 0 to 999. With a maximum of 0 it stays 0 instead of dividing by zero.
        bar->setValue(int(random() % unsigned(bar->maximum() + 1)));
        scene.paint();
    }
}

// ---- the loan window's look-up lists

struct ListScene {
    // The order matters here too: the combo is created as a child of the window, which must be
    // declared before it, and the window destroys the combo before the sources and tables go.
    std::unique_ptr<dataset::Table> loans;
    std::unique_ptr<dataset::Table> list;
    dataset::DataSource loanSource;
    dataset::DataSource listSource;
    QWidget window;
    dbwidgets::LookupCombo* combo = new dbwidgets::LookupCombo(&window);

    ListScene(int rows, const char* table, const QString& index, const char* key, const char* display,
              const char* loanField)
        : loans(openTable(rows, "Retirada", QStringLiteral("Ititulo")))
        , list(openTable(rows, table, index))
    {
        loanSource.setAutoEdit(false);
        listSource.setAutoEdit(false);
        loanSource.setTable(loans.get());
        listSource.setTable(list.get());
        combo->setGeometry(38, 40, 203, 21);
        combo->setDataSource(&loanSource);
        combo->setDataField(QString::fromUtf8(loanField));
        combo->setLookupSource(&listSource);
        combo->setLookupField(QString::fromUtf8(key));
        combo->setLookupDisplay(QString::fromUtf8(display));
        window.resize(442, 145);
        window.show();
        combo->setFocus();
        // Standing near the end, where reading from the start costs most.
        list->last();
        // From the last of 100,000 records, 100 steps back lead to the 99,900th, which leaves
        // records on both sides of the current one.
        for (int i = 0; i < 100; ++i)
            list->prior();
    }
    // Works off the pending events as well, so that hiding the list is not charged to the next
    // timed round. Callers inside a timing loop pause the clock first.
    void close() const
    {
        combo->hidePopup();
        QCoreApplication::processEvents();
    }
};

void listOpen(benchmark::State& state)
{
    ListScene scene(int(state.range(0)), "Cliente", QStringLiteral("Inome"), "Ccodigo", "Nome", "CCliente");
    for (auto _ : state) {
        scene.combo->showPopup();
        QCoreApplication::processEvents();
        state.PauseTiming();
        scene.close();
        state.ResumeTiming();
    }
}

void listEnds(benchmark::State& state)
{
    ListScene scene(int(state.range(0)), "Cliente", QStringLiteral("Inome"), "Ccodigo", "Nome", "CCliente");
    scene.combo->showPopup();
    bool end = false;
    for (auto _ : state) {
        end = !end;
        // The key goes to the list's view, not to the combo, as the list stays open for all the
        // rounds.
        QTest::keyClick(scene.combo->view(), end ? Qt::Key_End : Qt::Key_Home);
        QCoreApplication::processEvents();
    }
    scene.close();
}

void typeLetters(benchmark::State& state, const char* table, const QString& index, const char* key,
                 const char* display, const char* loanField, const QString& filter = {})
{
    ListScene scene(int(state.range(0)), table, index, key, display, loanField);
    if (!filter.isEmpty())
        scene.list->setFilter(dataset::FilterExpression::parse(filter));
    // 14 letters taken in turn: 20 iterations type them all, then the first six, M to S, once
    // more.
    const QString letters = QStringLiteral("MCJARSTVLPGEFN");
    int typed = 0;
    for (auto _ : state) {
        QTest::keyClick(scene.combo, letters[typed++ % letters.size()].toLatin1());
        QCoreApplication::processEvents();
        state.PauseTiming();
        scene.close();
        // Each letter a search of its own, as after a pause: typed this fast,
        // the list would join them into one text.
        scene.combo->view()->keyboardSearch(QString());
        state.ResumeTiming();
    }
}

void listTypeByName(benchmark::State& state)
{
    typeLetters(state, "Cliente", QStringLiteral("Inome"), "Ccodigo", "Nome", "CCliente");
}

void listTypeByCounter(benchmark::State& state)
{
    // The counters were drawn independently of the names, so in this order the borrowers whose
    // names begin with a letter lie scattered instead of side by side.
    typeLetters(state, "Cliente", QStringLiteral("iContador"), "Ccodigo", "Nome", "CCliente");
}

void bookListTypeByTitle(benchmark::State& state)
{
    typeLetters(state, "Livro", QStringLiteral("iTitulo"), "Codigo", "Título", "Clivro");
}

// The loan window's book list: only the books not on loan.
void availableBookListOpen(benchmark::State& state)
{
    ListScene scene(int(state.range(0)), "Livro", QStringLiteral("iTitulo"), "Codigo", "Título", "Clivro");
    // Each generated book has Retirada 0, so the filter lets them all through: the time shows the
    // cost of filtering, not of a shorter list. It is set after the scene has chosen its place,
    // hence the second move to the end.
    scene.list->setFilter(dataset::FilterExpression::parse(QStringLiteral("Retirada<>True")));
    scene.list->last();
    for (auto _ : state) {
        scene.combo->showPopup();
        QCoreApplication::processEvents();
        state.PauseTiming();
        scene.close();
        state.ResumeTiming();
    }
}

void availableBookListTypeByTitle(benchmark::State& state)
{
    typeLetters(state, "Livro", QStringLiteral("iTitulo"), "Codigo", "Título", "Clivro",
                QStringLiteral("Retirada<>True"));
}

// Reads one figure from Linux's process status. From a line such as "VmRSS:   12345 kB" the key is
// cut off, the blanks trimmed and the text before the next blank, 12345, converted. Gives -1 where
// the file can't be opened or has no such line.
long residentKilobytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').front().toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed. A value
    // already in the environment wins, so the windows can be watched on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes Qt's own options out of argc and argv, so the loop below sees only the others.
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    std::vector<int> sizes = {100000};
    std::vector<char*> rest;
    // Starts at 0 to keep the program's name as the first entry, where benchmark::Initialize
    // expects it.
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--rows="))) {
            sizes = benchdata::sizesOf(argument.mid(7));
        } else if (argument.startsWith(QLatin1String("--dir="))) {
            benchDir = argument.mid(6);
        } else {
            rest.push_back(argv[i]);
        }
    }
    // Runs only after all the arguments are read, so --dir counts even when it follows --rows.
    for (int size : sizes)
        generate(size);

    const std::pair<const char*, void (*)(benchmark::State&)> cases[] = {
        {"grid: show", gridShow},
        {"grid: step a row", gridStep},
        {"grid: scroll a page", gridPage},
        {"grid: jump to an end", gridEnds},
        {"grid: follow a nearest search", gridNearest},
        {"grid: scroll-thumb jump", gridThumb},
        {"borrower list: open near the end", listOpen},
        {"borrower list: jump to an end", listEnds},
        {"borrower list: type a letter, name order", listTypeByName},
        {"borrower list: type a letter, counter order", listTypeByCounter},
        {"book list: type a letter, title order", bookListTypeByTitle},
        {"available-book list: open", availableBookListOpen},
        {"available-book list: type a letter", availableBookListTypeByTitle},
    };
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    // One reporter for every size: the library's default one can't run twice.
    benchmark::ConsoleReporter reporter;
    for (int size : sizes) {
        // Each repetition calls the function anew and so builds its own scene, which then serves
        // 20 timed rounds.
        for (const auto& [name, function] : cases)
            benchmark::RegisterBenchmark(name, function)
                ->Arg(size)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20)
                ->Repetitions(9)
                ->ReportAggregatesOnly(true);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // Without this the next size would run this size's cases again.
        benchmark::ClearRegisteredBenchmarks();
        // VmHWM is the process's peak so far and never falls: with --rows=1000000,100000 the
        // second line still shows the peak of the first size. Only sizes in rising order make it
        // comparable.
        std::printf("after %d rows: VmRSS %ld kB, VmHWM %ld kB\n", size, residentKilobytes("VmRSS:"),
                    residentKilobytes("VmHWM:"));
    }
    benchmark::Shutdown();
    return 0;
}
