// The table engine beside the raw SQLite statements a hand-written program
// would run for the same effect, on a books table of 100,000 and 1,000,000
// rows. Prints a table of medians and ratios at the end.
//
//   dataset_bench [--rows=100000,1000000] [--dir=/tmp/tomaril-bench] [benchmark flags]
//   dataset_bench --walk-only --rows=100000    opens the table and walks it once, for
//                                              measuring the process (time, memory) from outside

#include <data/DataModuloForm.h>
#include <data/TableDefinitions.h>

#include <dataset/Collation.h>
#include <dataset/Schema.h>
#include <dataset/Table.h>

#include "BenchData.h"

#include <RawFile.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <cstdio>
#include <map>
#include <random>

using dataset::FieldKind;
using dataset::Table;

namespace {

// Set from --dir before anything is generated. The generated files stay here between runs and are
// taken as they are when found, so a change to the generators has no effect until the old files
// are deleted.
QString benchDir = QStringLiteral("/tmp/tomaril-bench");

// The order of the fields matters twice: generate() inserts by position, with no column names, and
// the raw statements that select "rowid, *" read the title as column 2 (rowid is 0, CAutor is 1).
// A field added or moved here needs both changed with it.
dataset::TableSchema booksSchema()
{
    const auto text = [](const char* name, int size) { return dataset::FieldDef{QString::fromUtf8(name), FieldKind::Text, size}; };
    return {QStringLiteral("Livro"),
            {text("CAutor", 5), text("Título", 40), text("CEstilo", 5), {QStringLiteral("Aquisicao"), FieldKind::Date},
             text("Localizacao", 20), text("Comentarios", 100), {QStringLiteral("Codigo"), FieldKind::AutoInc},
             {QStringLiteral("Retirada"), FieldKind::Boolean}, text("NomeAutor", 40), text("NomeEstilo", 40),
             {QStringLiteral("Contador"), FieldKind::Integer}, text("Tradutor", 40), text("Editora", 40)},
            {{QStringLiteral("Ititulo"), {{QStringLiteral("Título")}}},
             {QStringLiteral("icodigo"), {{QStringLiteral("Codigo")}}},
             {QStringLiteral("iNomeAutor"), {{QStringLiteral("NomeAutor")}}},
             {QStringLiteral("iNomeEstilo"), {{QStringLiteral("NomeEstilo")}}},
             {QStringLiteral("iLocalizacao"), {{QStringLiteral("Localizacao")}}},
             {QStringLiteral("icontador"), {{QStringLiteral("Contador"), true}}}}};
}

// ---- the hand-written side: SQLite itself, its statements kept for the whole run

using rawfile::Raw;

// The flag tells SQLite that the statement will be kept and run many times. The base class
// finalizes it on destruction, so a Stmt is declared after the connection it belongs to and goes
// away before it.
struct Stmt : benchdata::Statement {
    Stmt(sqlite3* db, const char* sql)
        : Statement(db, sql, SQLITE_PREPARE_PERSISTENT)
    {
    }
};

// ---- generated data, made once per size and kept in benchDir

using benchdata::authors;
using benchdata::probeFor;
using benchdata::styles;
using benchdata::titleFor;
using benchdata::words;

// Each size in a folder of its own: the file's name is the table's.
QString fileFor(int rows)
{
    // With the default folder, 100000 rows give /tmp/tomaril-bench/100000/Livro.DB.
    return QDir(benchDir).filePath(QStringLiteral("%1/Livro.DB").arg(rows));
}

// Builds the file under a temporary name and renames it when it is complete, so a file found under
// the final name was finished by an earlier run and can be kept.
void generate(int rows)
{
    const QString path = fileFor(rows);
    if (QFile::exists(path))
        return;
    std::fprintf(stderr, "generating %d rows in %s ...\n", rows, qPrintable(path));
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString partial = path + QStringLiteral(".part");
    // An interrupted run may have left a half-filled file under this name.
    QFile::remove(partial);
    dataset::createTableFile(partial, booksSchema());
    {
        // The inner block finalizes the statement and destroys the Raw before the file is renamed.
        Raw raw(partial);
        // One transaction around the inserts spares a commit for every row, which would dominate
        // the time at a million rows.
        raw.exec("BEGIN");
        Stmt insert(raw.handle(), "INSERT INTO Livro VALUES (NULL, ?1, '1', '2020-01-01', ?2, ?3, ?4, ?5, ?6, ?7, ?8, NULL, 'Editora')");
        // A fixed seed makes the same rows on each generation. The draws below share this one
        // generator, so adding or moving one changes the data of the rows that follow.
        std::mt19937 random(42);
        for (int i = 1; i <= rows; ++i) {
            insert.text(1, titleFor(random));
            // Shelves run from E-0 to E-499, so at 100,000 rows about 200 books share each one.
            insert.text(2, "E-" + QByteArray::number(int(random() % 500)));
            insert.text(3, "Comentário do livro " + QByteArray::number(i));
            // Codigo runs from 1 to rows without gaps. The exact searches rely on it, since they
            // draw a number in that range and expect to find it.
            insert.integer(4, i);
            // About one book in ten is marked as on loan, which gives the filter benchmarks
            // something to hide.
            insert.integer(5, random() % 10 == 0);
            // With eight authors, 100,000 rows hold about 12,500 books under each name, so a step
            // in author order usually meets the same key again.
            insert.text(6, authors[random() % std::size(authors)]);
            insert.text(7, styles[random() % std::size(styles)]);
            insert.integer(8, random() % 50);
            insert.step();
            insert.reset();
        }
        // The number stored in the file header equals the highest Codigo given above. It is
        // written inside the transaction, so it takes effect together with the rows.
        raw.exec("PRAGMA user_version = " + QByteArray::number(rows));
        raw.exec("COMMIT");
    }
    QFile::rename(partial, path);
}

// A scratch copy for the benchmarks that change the table.
QString scratchCopy(int rows)
{
    // One path serves every size and both sides, so a copy is replaced by the next call and its
    // user must have closed it by then. The benchmarks call this before their timed loop, and each
    // run of a benchmark starts from an unchanged table.
    const QString copy = QDir(benchDir).filePath(QStringLiteral("scratch/Livro.DB"));
    QDir().mkpath(QFileInfo(copy).absolutePath());
    // QFile::copy does not overwrite, so an old copy left in place would be used again with its
    // changes.
    QFile::remove(copy);
    QFile::copy(fileFor(rows), copy);
    return copy;
}

// The table takes its folder and file name apart, so the path is split. Name, place and index are
// all set before open(). Without a second argument the table is in title order.
std::unique_ptr<Table> openTable(const QString& path, const QString& index = QStringLiteral("Ititulo"))
{
    auto table = std::make_unique<Table>(QStringLiteral("Livro"));
    table->setDirectory(QFileInfo(path).absolutePath());
    table->setFileName(QFileInfo(path).fileName());
    table->setIndexName(index);
    table->open();
    return table;
}

// ---- the pairs

void engineOpen(benchmark::State& state)
{
    // state.range(0) is the number of rows that main registered with Arg. The table is destroyed
    // at the end of the loop body, so closing it is timed along with opening it, as on the raw
    // side.
    const QString path = fileFor(int(state.range(0)));
    for (auto _ : state) {
        auto table = openTable(path);
        benchmark::DoNotOptimize(table->field(QStringLiteral("Título")).asString());
    }
}

void rawOpen(benchmark::State& state)
{
    const QByteArray path = fileFor(int(state.range(0))).toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // A collation belongs to one connection, so each new one needs FOLD before a statement
        // names it; otherwise the prepare fails and Stmt throws.
        dataset::registerFoldCollation(db);
        {
            // The block finalizes the statement before sqlite3_close, which refuses to close a
            // connection that still has one.
            Stmt first(db, "SELECT rowid, * FROM Livro ORDER BY \"Título\" COLLATE FOLD, rowid LIMIT 1");
            first.step();
            benchmark::DoNotOptimize(first.column(2));
        }
        sqlite3_close(db);
    }
}

void engineIndexSwitch(benchmark::State& state)
{
    auto table = openTable(fileFor(int(state.range(0))));
    // Gives the table a record in the middle of the title order to switch from.
    table->findNearest(QStringLiteral("Noite"));
    bool byAuthor = false;
    for (auto _ : state) {
        // Flips first, so the first turn goes to author order and the second back to title order.
        // Each turn is therefore a real change of index, followed by one step.
        byAuthor = !byAuthor;
        table->setIndexName(byAuthor ? QStringLiteral("iNomeAutor") : QStringLiteral("Ititulo"));
        table->next();
        benchmark::DoNotOptimize(table->field(QStringLiteral("Título")).asString());
    }
}

void rawIndexSwitch(benchmark::State& state)
{
    Raw raw(fileFor(int(state.range(0))));
    // Finds the record to start from, once and outside the timing. The loop below steps from this
    // same record on every turn.
    Stmt current(raw.handle(), "SELECT rowid, \"Título\", NomeAutor FROM Livro WHERE \"Título\" >= 'NOITE' COLLATE FOLD "
                         "ORDER BY \"Título\" COLLATE FOLD, rowid LIMIT 1");
    current.step();
    // The rowid and both keys are taken before the reset, after which the row can no longer be
    // read.
    const sqlite3_int64 rowid = sqlite3_column_int64(current.handle(), 0);
    const QByteArray title = current.column(1).toUtf8();
    const QByteArray author = current.column(2).toUtf8();
    current.reset();
    // The next record in the other order: the same key with a further rowid,
    // else the next key (one statement each, as a careful hand-written program
    // would do it; a row-value comparison with a collation scans).
    Stmt sameAuthor(raw.handle(), "SELECT rowid, * FROM Livro WHERE NomeAutor COLLATE FOLD = ?1 AND rowid > ?2 "
                            "ORDER BY NomeAutor COLLATE FOLD, rowid LIMIT 1");
    Stmt nextAuthor(raw.handle(), "SELECT rowid, * FROM Livro WHERE NomeAutor COLLATE FOLD > ?1 "
                            "ORDER BY NomeAutor COLLATE FOLD, rowid LIMIT 1");
    Stmt sameTitle(raw.handle(), "SELECT rowid, * FROM Livro WHERE \"Título\" COLLATE FOLD = ?1 AND rowid > ?2 "
                           "ORDER BY \"Título\" COLLATE FOLD, rowid LIMIT 1");
    Stmt nextTitle(raw.handle(), "SELECT rowid, * FROM Livro WHERE \"Título\" COLLATE FOLD > ?1 "
                           "ORDER BY \"Título\" COLLATE FOLD, rowid LIMIT 1");
    bool byAuthor = false;
    for (auto _ : state) {
        byAuthor = !byAuthor;
        // Author turns mostly end with this first statement, because thousands of books share a
        // name. Title turns mostly need the second one too: three of 20 words and a number below
        // 1000 allow 8,000,000 titles, so few are repeated.
        const Stmt& same = byAuthor ? sameAuthor : sameTitle;
        const QByteArray& key = byAuthor ? author : title;
        same.text(1, key);
        same.integer(2, rowid);
        if (same.step()) {
            benchmark::DoNotOptimize(same.column(2));
        } else {
            // No later rowid has the same key, so the next record is the one with the lowest rowid
            // under the next greater key.
            const Stmt& next = byAuthor ? nextAuthor : nextTitle;
            next.text(1, key);
            next.step();
            benchmark::DoNotOptimize(next.column(2));
            next.reset();
        }
        // Reset after either branch: SQLite refuses to bind new values to a statement that has
        // returned a row and was not reset.
        same.reset();
    }
}

void engineNearest(benchmark::State& state)
{
    auto table = openTable(fileFor(int(state.range(0))));
    // The raw side uses the same seed, so both search for the same sequence of titles. Making the
    // probe falls inside the timing on both sides.
    std::mt19937 random(7);
    for (auto _ : state) {
        table->findNearest(QString::fromUtf8(probeFor(random)));
        benchmark::DoNotOptimize(table->field(QStringLiteral("Título")).asString());
    }
}

void rawNearest(benchmark::State& state)
{
    Raw raw(fileFor(int(state.range(0))));
    // In the index order with LIMIT 1, this gives the first title that is not before the probe,
    // whether or not a title equals it.
    Stmt seek(raw.handle(), "SELECT rowid, * FROM Livro WHERE \"Título\" >= ?1 COLLATE FOLD "
                      "ORDER BY \"Título\" COLLATE FOLD, rowid LIMIT 1");
    std::mt19937 random(7);
    for (auto _ : state) {
        seek.text(1, probeFor(random).toUpper());
        seek.step();
        benchmark::DoNotOptimize(seek.column(2));
        seek.reset();
    }
}

void engineExact(benchmark::State& state)
{
    const int rows = int(state.range(0));
    // findKey below passes a single value, which fits icodigo because that index has Codigo as its
    // one field.
    auto table = openTable(fileFor(rows), QStringLiteral("icodigo"));
    std::mt19937 random(9);
    for (auto _ : state) {
        // The remainder plus 1 stays within 1 to rows: with 100,000 rows, a draw of 250,000
        // becomes code 50,001.
        table->findKey({int(random() % unsigned(rows)) + 1});
        benchmark::DoNotOptimize(table->field(QStringLiteral("Título")).asString());
    }
}

void rawExact(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Raw raw(fileFor(rows));
    Stmt seek(raw.handle(), "SELECT rowid, * FROM Livro WHERE Codigo = ?1 ORDER BY Codigo, rowid LIMIT 1");
    std::mt19937 random(9);
    for (auto _ : state) {
        seek.integer(1, int(random() % unsigned(rows)) + 1);
        seek.step();
        benchmark::DoNotOptimize(seek.column(2));
        seek.reset();
    }
}

void engineWalk(benchmark::State& state)
{
    auto table = openTable(fileFor(int(state.range(0))));
    // The field is looked up once and follows the table as it moves, so the loop times the walk
    // and not the look-up by name. The reference must not outlive the table.
    const dataset::Field& title = table->field(QStringLiteral("Título"));
    for (auto _ : state) {
        int seen = 0;
        // Each pass leaves the table at its end, so the next one has to go back to the first
        // record.
        for (table->first(); !table->eof(); table->next()) {
            benchmark::DoNotOptimize(title.asString());
            ++seen;
        }
        // Compares the count with the size of the table, so a walk that skips or repeats records
        // is reported as an error and not as a fast or slow time.
        if (seen != state.range(0))
            state.SkipWithError("walk missed records");
    }
}

void rawWalk(benchmark::State& state)
{
    Raw raw(fileFor(int(state.range(0))));
    Stmt all(raw.handle(), "SELECT rowid, * FROM Livro ORDER BY \"Título\" COLLATE FOLD, rowid");
    for (auto _ : state) {
        // step() turns false after the last row; the reset then lets the next pass read the order
        // from its start.
        while (all.step())
            benchmark::DoNotOptimize(all.column(2));
        all.reset();
    }
}

void engineEditPost(benchmark::State& state)
{
    auto table = openTable(scratchCopy(int(state.range(0))));
    table->findNearest(QStringLiteral("Mar"));
    // Counts up so that each post stores a value different from the one before.
    int count = 0;
    for (auto _ : state) {
        table->edit();
        table->field(QStringLiteral("Contador")).setValue(++count);
        table->post();
    }
}

void rawEditPost(benchmark::State& state)
{
    Raw raw(scratchCopy(int(state.range(0))));
    Stmt update(raw.handle(), "UPDATE Livro SET Contador = ?1 WHERE rowid = ?2");
    int count = 0;
    for (auto _ : state) {
        update.integer(1, ++count);
        // Updates one fixed row, as the engine side stays on one record. The table needs at least
        // 1234 rows, or the statement changes nothing.
        update.integer(2, 1234);
        update.step();
        update.reset();
    }
}

void engineInsertPost(benchmark::State& state)
{
    auto table = openTable(scratchCopy(int(state.range(0))));
    // Same seed as the raw side, so both insert the same titles in the same order.
    std::mt19937 random(11);
    for (auto _ : state) {
        table->insert();
        table->field(QStringLiteral("Título")).setValue(QString::fromUtf8(titleFor(random)));
        table->field(QStringLiteral("NomeAutor")).setValue(QStringLiteral("Autor Novo"));
        table->post();
    }
}

void rawInsertPost(benchmark::State& state)
{
    Raw raw(scratchCopy(int(state.range(0))));
    // The engine side sets no Codigo, an AutoInc field. Here the statement works it out as the
    // highest plus one: 100,001 for the first insert into a table of 100,000 rows.
    Stmt insert(raw.handle(), "INSERT INTO Livro (\"Título\", NomeAutor, Codigo) VALUES (?1, 'Autor Novo', "
                        "(SELECT max(Codigo) + 1 FROM Livro))");
    std::mt19937 random(11);
    for (auto _ : state) {
        insert.text(1, titleFor(random));
        insert.step();
        insert.reset();
    }
}

void engineDelete(benchmark::State& state)
{
    auto table = openTable(scratchCopy(int(state.range(0))));
    // The loop makes no move between removals, so it depends on remove() leaving the table on
    // another record.
    table->findNearest(QStringLiteral("Luz"));
    for (auto _ : state)
        table->remove();
}

void rawDelete(benchmark::State& state)
{
    Raw raw(scratchCopy(int(state.range(0))));
    Stmt remove(raw.handle(), "DELETE FROM Livro WHERE rowid = ?1");
    // Counts up from row 1000, so each turn aims at a row that has not been deleted yet.
    sqlite3_int64 rowid = 1000;
    for (auto _ : state) {
        remove.integer(1, rowid++);
        remove.step();
        remove.reset();
    }
}

// A fresh count: the first after a change of the visible records.
void engineCount(benchmark::State& state)
{
    auto table = openTable(fileFor(int(state.range(0))));
    for (auto _ : state) {
        table->setFilter(std::nullopt); // forgets the count, moves nothing
        benchmark::DoNotOptimize(table->recordCount());
    }
}

void rawCount(benchmark::State& state)
{
    Raw raw(fileFor(int(state.range(0))));
    Stmt all(raw.handle(), "SELECT count(*) FROM Livro");
    for (auto _ : state) {
        all.step();
        benchmark::DoNotOptimize(sqlite3_column_int(all.handle(), 0));
        all.reset();
    }
}

// The loan window's filter: switched on, it stands on the first visible
// book; then the visible books are counted.
void engineFilterCount(benchmark::State& state)
{
    auto table = openTable(fileFor(int(state.range(0))));
    // Parsed once, outside the timing; the loop measures applying the filter and not reading its
    // text.
    const auto notOnLoan = dataset::FilterExpression::parse(QStringLiteral("Retirada<>True"));
    for (auto _ : state) {
        table->setFilter(notOnLoan);
        benchmark::DoNotOptimize(table->recordCount());
        // Takes the filter off again so that the next turn switches it on anew.
        table->dropFilter();
    }
}

void rawFilterCount(benchmark::State& state)
{
    Raw raw(fileFor(int(state.range(0))));
    // A Retirada that is NULL counts as not on loan. Without the coalesce, comparing NULL with 1
    // gives NULL and the book would be left out.
    Stmt first(raw.handle(), "SELECT rowid, * FROM Livro WHERE coalesce(Retirada, 0) <> 1 "
                       "ORDER BY \"Título\" COLLATE FOLD, rowid LIMIT 2");
    Stmt filtered(raw.handle(), "SELECT count(*) FROM Livro WHERE coalesce(Retirada, 0) <> 1");
    for (auto _ : state) {
        while (first.step())
            benchmark::DoNotOptimize(first.column(2));
        first.reset();
        filtered.step();
        benchmark::DoNotOptimize(sqlite3_column_int(filtered.handle(), 0));
        filtered.reset();
    }
}

// ---- an author table of a given size, for the look-up of a book's author

QString authorsFor(int rows)
{
    return QDir(benchDir).filePath(QStringLiteral("autores-%1/Autor.db").arg(rows));
}

// Depends on nothing but i, so the look-ups can rebuild the name that was stored. The second word
// changes after each round of the 20 words, and the number keeps names apart: 25 gives "Mar Casa
// de Autor 25".
QByteArray authorName(int i)
{
    return QByteArray(words[i % std::size(words)]) + ' ' + words[(i / 20) % std::size(words)] + " de Autor "
        + QByteArray::number(i);
}

void generateAuthors(int rows)
{
    const QString path = authorsFor(rows);
    if (QFile::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Uses the program's own definition of the table, which also supplies the index Iautor that
    // the engine side selects.
    dataset::createTableFile(path, tables::mainTable(QStringLiteral("Autor")).schema);
    Raw raw(path);
    raw.exec("BEGIN");
    Stmt insert(raw.handle(), "INSERT INTO Autor (Codigo, Autor) VALUES (?1, ?2)");
    for (int i = 1; i <= rows; ++i) {
        insert.integer(1, i);
        insert.text(2, authorName(i));
        insert.step();
        insert.reset();
    }
    raw.exec("COMMIT");
}

// What the book window does for every book shown: find its author by name.
void engineLocateText(benchmark::State& state)
{
    const int rows = int(state.range(0));
    // Opened by hand because openTable is tied to the table name Livro.
    auto table = std::make_unique<Table>(QStringLiteral("Autor"));
    table->setDirectory(QFileInfo(authorsFor(rows)).absolutePath());
    table->setFileName(QStringLiteral("Autor.db"));
    table->setIndexName(QStringLiteral("Iautor"));
    table->open();
    std::mt19937 random(13);
    for (auto _ : state) {
        if (!table->locate(QStringLiteral("Autor"), QString::fromUtf8(authorName(int(random() % unsigned(rows)) + 1))))
            state.SkipWithError("author not found");
    }
}

void rawLocateText(benchmark::State& state)
{
    const int rows = int(state.range(0));
    Raw raw(authorsFor(rows));
    Stmt seek(raw.handle(), "SELECT rowid, * FROM Autor WHERE Autor = ?1 COLLATE FOLD "
                      "ORDER BY Autor COLLATE FOLD, rowid LIMIT 1");
    // The same seed as the engine side, so both look up the same authors. Each name drawn is in
    // the table, so a miss is an error.
    std::mt19937 random(13);
    for (auto _ : state) {
        seek.text(1, authorName(int(random() % unsigned(rows)) + 1));
        if (!seek.step())
            state.SkipWithError("author not found");
        seek.reset();
    }
}

// ---- a whole data folder, as the program opens it

constexpr int folderRows = 5000;

// The row count is part of the name, so another value of folderRows gets a new folder instead of
// finding the old one.
QString folderFor()
{
    return QDir(benchDir).filePath(QStringLiteral("pasta-%1").arg(folderRows));
}

// Books and borrowers are both numbered from 1 to folderRows, with no loans and all counters at 0.
// The loan benchmark depends on this for its choice of books and for its final check.
void generateFolder()
{
    const QString folder = folderFor();
    if (QFile::exists(QDir(folder).filePath(QStringLiteral("Retirada.DB"))))
        return;
    QDir().mkpath(folder);
    for (const tables::TableDefinition& definition : tables::mainTables())
        if (!QFile::exists(QDir(folder).filePath(definition.fileName)))
            dataset::createTableFile(QDir(folder).filePath(definition.fileName), definition.schema);
    {
        Raw books(QDir(folder).filePath(QStringLiteral("Livro.DB")));
        books.exec("BEGIN");
        Stmt insert(books.handle(), "INSERT INTO Livro (\"Título\", Codigo, Retirada, Contador) VALUES (?1, ?2, 0, 0)");
        std::mt19937 random(17);
        for (int i = 1; i <= folderRows; ++i) {
            insert.text(1, titleFor(random));
            insert.integer(2, i);
            insert.step();
            insert.reset();
        }
        books.exec("COMMIT");
    }
    {
        Raw borrowers(QDir(folder).filePath(QStringLiteral("Cliente.DB")));
        borrowers.exec("BEGIN");
        Stmt insert(borrowers.handle(), "INSERT INTO Cliente (Nome, Ccodigo, Contador) VALUES (?1, ?2, 0)");
        for (int i = 1; i <= folderRows; ++i) {
            insert.text(1, "Cliente " + QByteArray::number(i));
            insert.integer(2, i);
            insert.step();
            insert.reset();
        }
        borrowers.exec("COMMIT");
    }
    Raw(QDir(folder).filePath(QStringLiteral("Biblioteca.db"))).exec("INSERT INTO Biblioteca (Nome) VALUES ('Biblioteca')");
}

// A scratch copy of the folder, opened by the data module as the program opens it.
struct ScratchFolder {
    // Initialized before the constructor body runs, so it holds the directory from before the
    // change.
    QString previous = QDir::currentPath();
    std::unique_ptr<TDataModulo> module;

    ScratchFolder()
    {
        const QString copy = QDir(benchDir).filePath(QStringLiteral("scratch-pasta"));
        // Clears away the loans and counts of the run before; the copies below would not overwrite
        // existing files.
        QDir(copy).removeRecursively();
        QDir().mkpath(copy);
        for (const tables::TableDefinition& definition : tables::mainTables())
            QFile::copy(QDir(folderFor()).filePath(definition.fileName), QDir(copy).filePath(definition.fileName));
        // The data module takes its folder from the current directory, so this has to come before
        // it is created.
        QDir::setCurrent(copy);
        module = std::make_unique<TDataModulo>();
    }
    ~ScratchFolder()
    {
        // Closes the module while its folder is still the current one; left to the member's own
        // destruction, it would close after the directory had changed back.
        module.reset();
        // benchDir may be a relative path, which would lead somewhere else if the directory stayed
        // changed.
        QDir::setCurrent(previous);
    }
};

void enginePostInFolder(benchmark::State& state)
{
    // Made before the loop, so copying the folder and opening the module are not timed.
    ScratchFolder folder;
    TDataModulo& data = *folder.module;
    int count = 0;
    for (auto _ : state) {
        data.Livro.edit();
        data.LivroContador.setValue(++count);
        data.Livro.post();
    }
}

// A loan as the loan window makes it: a new loan naming a book not on loan
// and a borrower, posted with its bookkeeping.
void engineLoanInFolder(benchmark::State& state)
{
    ScratchFolder folder;
    TDataModulo& data = *folder.module;
    int book = 0;
    for (auto _ : state) {
        // Each loan takes the next book and none is returned, so one run can make at most
        // folderRows loans. main fixes the count at 400, and each run starts with a fresh folder.
        if (++book > folderRows) {
            state.SkipWithError("every book is on loan");
            break;
        }
        data.Retirada.insert();
        data.RetiradaClivro.setValue(QString::number(book));
        // Spreads the loans over the borrowers: book 1 goes to borrower 8, book 715 to borrower 6.
        // As 7 and 5000 share no factor, no borrower comes up twice within the 5000 books.
        data.RetiradaCCliente.setValue(QString::number((book * 7) % folderRows + 1));
        data.RetiradaDataRetirada.setValue(QDate(2026, 12, 1));
        data.Retirada.post();
    }
    // Counters start at 0 and each book is lent once, so the last book lent must now stand at 1.
    // This reads the record on which the post left Livro.
    if (data.LivroContador.asInteger() != 1)
        state.SkipWithError("the loan was not counted");
}

// Collects the medians of the repetitions to print them side by side.
class PairReporter : public benchmark::ConsoleReporter {
public:
    // Lets the base class print as usual, then keeps the medians under function name, slash and
    // arguments, such as "open/engine/100000". Without arguments the key ends in the slash. The
    // tables printed by main build the same keys, so the two must change together.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name + '/' + run.run_name.args] = run.GetAdjustedRealTime(); // µs
    }
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    std::vector<int> sizes = {100000, 1000000};
    bool walkOnly = false;
    // Collects what is not an option of this program, beginning with argv[0], which the benchmark
    // library expects as the first entry.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--rows="))) {
            sizes = benchdata::sizesOf(argument.mid(7));
        } else if (argument.startsWith(QLatin1String("--dir="))) {
            benchDir = argument.mid(6);
        } else if (argument == QLatin1String("--walk-only")) {
            walkOnly = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    // Generation comes after the options, which set benchDir and the sizes, and before the
    // benchmarks, so it is never timed.
    for (int size : sizes)
        generate(size);
    const std::vector<int> authorSizes = {5000, 100000};
    for (int size : authorSizes)
        generateAuthors(size);
    generateFolder();
    // Comes after the generation, so a measurement from outside includes that work unless an
    // earlier run has left the files in place.
    if (walkOnly) {
        auto table = openTable(fileFor(sizes.front()));
        const dataset::Field& title = table->field(QStringLiteral("Título"));
        qsizetype characters = 0;
        // Needs no first(), because a freshly opened table stands on its first record. Printing
        // the sum gives the reads a visible result.
        for (; !table->eof(); table->next())
            characters += title.asString().size();
        std::printf("%lld characters of titles\n", static_cast<long long>(characters));
        return 0;
    }

    struct Pair {
        const char* name;
        void (*engine)(benchmark::State&);
        void (*raw)(benchmark::State&);
    };
    const Pair pairs[] = {
        {"open", engineOpen, rawOpen},
        {"index switch + step", engineIndexSwitch, rawIndexSwitch},
        {"nearest search", engineNearest, rawNearest},
        {"exact search", engineExact, rawExact},
        {"walk first to last", engineWalk, rawWalk},
        {"edit + post", engineEditPost, rawEditPost},
        {"insert + post", engineInsertPost, rawInsertPost},
        {"delete", engineDelete, rawDelete},
        {"record count", engineCount, rawCount},
        {"filter on + count", engineFilterCount, rawFilterCount},
    };
    for (const Pair& pair : pairs) {
        for (const char* side : {"engine", "raw"}) {
            // The name, such as "open/engine", is the first part of the key under which the
            // reporter stores the median. The first letter of side picks the function.
            auto* registered = benchmark::RegisterBenchmark((std::string(pair.name) + "/" + side).c_str(),
                                                            side[0] == 'e' ? pair.engine : pair.raw);
            for (int size : sizes)
                registered->Arg(size);
            // The library computes a median over the five repetitions, and that aggregate is what
            // PairReporter collects.
            registered->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
        }
    }
    // Kept out of the list above because it runs over the author tables, whose sizes are fixed and
    // do not follow --rows.
    const Pair locatePair{"locate by indexed text", engineLocateText, rawLocateText};
    for (const char* side : {"engine", "raw"}) {
        auto* registered = benchmark::RegisterBenchmark((std::string(locatePair.name) + "/" + side).c_str(),
                                                        side[0] == 'e' ? locatePair.engine : locatePair.raw);
        for (int size : authorSizes)
            registered->Arg(size);
        registered->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
    }
    // Each changes its scratch folder: a fixed number of loans, fewer than the books.
    const std::pair<const char*, void (*)(benchmark::State&)> folderCases[] = {
        {"six-file folder: post", enginePostInFolder},
        {"six-file folder: loan with bookkeeping", engineLoanInFolder},
    };
    for (const auto& [name, function] : folderCases)
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(400)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);

    // Initialize takes its own flags out of the list and lowers this count to match.
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-24s %10s %14s %14s %8s\n", "operation", "rows", "engine (µs)", "raw (µs)", "ratio");
    for (const Pair& pair : pairs) {
        for (int size : sizes) {
            std::string suffix = "/"; // built step by step: GCC 12 warns falsely on "/" + std::string
            suffix += std::to_string(size);
            const auto engine = reporter.medians.find(std::string(pair.name) + "/engine" + suffix);
            const auto raw = reporter.medians.find(std::string(pair.name) + "/raw" + suffix);
            // A benchmark left out by a filter flag or ended by an error has no median, and a
            // ratio needs both sides.
            if (engine == reporter.medians.end() || raw == reporter.medians.end())
                continue;
            // The ratio is engine time over raw time: 30 µs against 20 µs prints 1.50, so above 1
            // the engine is slower.
            std::printf("%-24s %10d %14.2f %14.2f %8.2f\n", pair.name, size, engine->second, raw->second,
                        engine->second / raw->second);
        }
    }
    for (int size : authorSizes) {
        const std::string suffix = '/' + std::to_string(size);
        const auto engine = reporter.medians.find(std::string(locatePair.name) + "/engine" + suffix);
        const auto raw = reporter.medians.find(std::string(locatePair.name) + "/raw" + suffix);
        if (engine != reporter.medians.end() && raw != reporter.medians.end())
            std::printf("%-24s %10d %14.2f %14.2f %8.2f\n", locatePair.name, size, engine->second, raw->second,
                        engine->second / raw->second);
    }
    for (const auto& [name, function] : folderCases) {
        // These cases have no Arg, so their key is the name and a bare slash. The fixed iteration
        // count is a separate part of the run's name and does not appear in it.
        const auto engine = reporter.medians.find(std::string(name) + '/');
        if (engine != reporter.medians.end())
            std::printf("%-40s %10d %14.2f\n", name, folderRows, engine->second);
    }
    benchmark::Shutdown();
    return 0;
}
