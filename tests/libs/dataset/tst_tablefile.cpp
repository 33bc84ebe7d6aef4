// Opening a table file: what the engine accepts, what it refuses and says,
// and that opening runs nothing of a file and writes nothing to it.
#include "Books.h"
#include <RawFile.h>

#include <FailingVfs.h>
#include <TestApplication.h>

#include <dataset/Errors.h>
#include <dataset/Table.h>

#include <QDir>
#include <QFile>
#include <QTest>

using dataset::DatabaseError;
using dataset::Table;
using rawfile::Raw;
using testsupport::FailingVfs;

namespace {

// Gives the message of the DatabaseError, or a null string when the open succeeds, so the tests
// compare with QString() to demand success. An exception of another type passes through.
QString openError(Table& table)
{
    try {
        table.open();
    } catch (const DatabaseError& error) {
        return error.message();
    }
    return {};
}

// Sorting by name makes a listing taken before an open comparable with one taken after it; a
// journal left behind would show as an extra entry.
QStringList filesIn(const QString& directory)
{
    return QDir(directory).entryList(QDir::Files, QDir::Name);
}

// A copy of a file as a crash leaves it: a transaction that wrote pages of
// the file and its journal but never committed.
void leaveHotJournal(const QString& path, const QString& copyDirectory)
{
    Raw raw(path);
    // A cache of ten pages forces SQLite to spill changed pages into the file before any commit.
    // With the default cache they could all stay in memory, and the copy would hold nothing to
    // roll back.
    raw.exec("PRAGMA cache_size = 10");
    raw.exec("BEGIN");
    // The long text makes the volume: 400 rows of 300 characters are 120000 bytes, about 30 pages
    // of 4096 bytes, well over the cache of ten.
    for (int i = 0; i < 400; ++i)
        raw.exec("INSERT INTO Livro (\"Título\", Localizacao) VALUES ('Acrescentado " + QByteArray::number(i) + "', '"
                 + QByteArray(300, 'x') + "')");
    const QString name = QFileInfo(path).fileName();
    QVERIFY(QFile::exists(path + QStringLiteral("-journal")));
    // Both copies are made while the transaction is still open, because ending it removes the
    // journal. SQLite finds a journal by adding "-journal" to the database name, so the pair must
    // keep matching names.
    QVERIFY(QFile::copy(path, QDir(copyDirectory).filePath(name)));
    QVERIFY(QFile::copy(path + QStringLiteral("-journal"), QDir(copyDirectory).filePath(name + QStringLiteral("-journal"))));
    // Puts the source file back as it was; only the copy stays unfinished, and no connection holds
    // a lock on it, so SQLite takes its journal for a crash's.
    raw.exec("ROLLBACK");
}

} // namespace

// Each test slot builds its own books::Fixture, so whatever one does to its file never reaches
// another.
class TableFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void craftedFilesAreRefusedWithoutRunningThem_data();
    void craftedFilesAreRefusedWithoutRunningThem();
    void ownSqliteTablesAndConstraintIndexesAreAccepted();
    void nothingOfAFileRunsOnTheConnection();
    void aLockedFileIsInUse();
    void aLeftoverJournalIsRolledBackOnOpening_data();
    void aLeftoverJournalIsRolledBackOnOpening();
    void aJournalThatCannotBeRolledBackIsSaidSo();
    void aFileThatCannotBeOpenedShowsItsPlainPath();
};

void TableFileTest::craftedFilesAreRefusedWithoutRunningThem_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("craft");
    // Only the middle part of the message: the test adds the table name and path before it and the
    // full stop after it.
    QTest::addColumn<QString>("cause");

    QTest::newRow("trigger") << "Livro.DB"
                             << QByteArray("CREATE TRIGGER apaga AFTER UPDATE ON Livro BEGIN DELETE FROM Livro; END")
                             << "the file holds a trigger ('apaga'), which a table file must not hold";
    // RAISE(IGNORE) skips the insert without any error, so such a trigger would make new records
    // vanish silently.
    QTest::newRow("trigger on insert") << "Livro.DB"
                                       << QByteArray("CREATE TRIGGER nada BEFORE INSERT ON Livro "
                                                     "BEGIN SELECT RAISE(IGNORE); END")
                                       << "the file holds a trigger ('nada'), which a table file must not hold";
    QTest::newRow("view") << "Livro.DB" << QByteArray("CREATE VIEW emprestados AS SELECT * FROM Livro WHERE Retirada")
                          << "the file holds a view ('emprestados'), which a table file must not hold";
    // The view bears the name the table is expected to have, so finding an object of that name is
    // not enough; its type counts. Its recursion has no end, so the refusal must come before
    // anything reads from it.
    QTest::newRow("recursive view named like the table")
        << "Biblioteca.db"
        << QByteArray("DROP TABLE Livro; CREATE VIEW Biblioteca AS WITH RECURSIVE r(n) AS "
                      "(SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT n FROM r")
        << "the file holds a view ('Biblioteca'), which a table file must not hold";
    // Creating an fts5 table also creates ordinary tables for its storage. The expected message
    // names the virtual table itself, not one of those as "another table".
    QTest::newRow("virtual table") << "Livro.DB" << QByteArray("CREATE VIRTUAL TABLE busca USING fts5(texto)")
                                   << "the file holds a virtual table ('busca'), which a table file must not hold";
    QTest::newRow("expression index") << "Livro.DB"
                                      << QByteArray("CREATE INDEX iminusculo ON Livro (lower(Localizacao))")
                                      << "the index 'iminusculo' is on an expression, which a table file must not hold";
    QTest::newRow("partial index") << "Livro.DB"
                                   << QByteArray("CREATE INDEX iemprestado ON Livro (Localizacao) WHERE Retirada = 1")
                                   << "the index 'iemprestado' is partial, which a table file must not hold";
    QTest::newRow("another table") << "Livro.DB" << QByteArray("CREATE TABLE Extra (a)")
                                   << "the file holds another table ('Extra'), which a table file must not hold";
    // WAL mode is recorded in the file itself, so it outlasts the connection that set it.
    QTest::newRow("write-ahead log") << "Livro.DB" << QByteArray("PRAGMA journal_mode = WAL")
                                     << "the file is in write-ahead log (WAL) mode; only files in rollback-journal "
                                        "mode can be opened";
}

void TableFileTest::craftedFilesAreRefusedWithoutRunningThem()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, craft);
    QFETCH(QString, cause);

    books::Fixture fixture;
    const QString path = fixture.files.path(fileName);
    // The table is named after its file below, so the row with the view 'Biblioteca' needs a file
    // of that base name.
    if (fileName != QStringLiteral("Livro.DB"))
        QVERIFY(QFile::rename(fixture.files.path(QStringLiteral("Livro.DB")), path));
    {
        // The scope closes this connection before the listing and the hash are taken, so they
        // describe a file at rest.
        Raw raw(path);
        raw.exec(craft);
    }
    // Taken after the crafting, so any later difference can only come from the open.
    const QStringList filesBefore = filesIn(fixture.files.directory());
    const QByteArray hashBefore = rawfile::hash(path);

    Table table(QFileInfo(fileName).completeBaseName());
    table.setDirectory(fixture.files.directory());
    table.setFileName(fileName);
    const QString message = openError(table);

    // The arguments go in together, so a percent sign in the path is not taken for a placeholder.
    // For the row "another table" the result ends in: the file holds another table ('Extra'),
    // which a table file must not hold.
    QCOMPARE(message, QStringLiteral("Cannot open table %1 (%2): %3.").arg(table.name(), path, cause));
    QVERIFY(!table.active());
    // An equal hash shows that not one byte changed, and the equal listing that no side file was
    // left.
    QCOMPARE(rawfile::hash(path), hashBefore);
    QCOMPARE(filesIn(fixture.files.directory()), filesBefore);
}

void TableFileTest::ownSqliteTablesAndConstraintIndexesAreAccepted()
{
    books::Fixture fixture;
    const QString path = fixture.files.path(QStringLiteral("Livro.DB"));
    {
        Raw raw(path);
        // ANALYZE adds sqlite_stat1, a table of SQLite's own that must not count as "another
        // table". The unique index is on a plain column and covers all rows, unlike the refused
        // ones.
        raw.exec("CREATE UNIQUE INDEX iunico ON Livro (Codigo); ANALYZE");
        // Confirms that the statistics table really exists; without it the open below would prove
        // nothing about it.
        QVERIFY(!raw.rows("SELECT name FROM sqlite_schema WHERE name = 'sqlite_stat1'").isEmpty());
    }
    Table& table = fixture.open();
    QCOMPARE(table.recordCount(), books::rows().size());
}

// As a second guard, the connection itself runs no trigger and no view,
// even one that a file would bring in past the checks.
void TableFileTest::nothingOfAFileRunsOnTheConnection()
{
    books::Fixture fixture;
    Table& table = fixture.open();
    // In the order of this index the first record is the one that storedRows lists first, which is
    // the row changed in the expectation below.
    table.setIndexName(QStringLiteral("icodigo"));
    table.first();
    const QString path = fixture.files.path(QStringLiteral("Livro.DB"));
    const QStringList before = rawfile::storedRows(path, QStringLiteral("Livro"));
    {
        // The table is already open and past its checks when the trigger arrives. SQLite notices
        // the changed schema at the next statement, so the post below meets a trigger that would
        // empty the table.
        Raw raw(path);
        raw.exec("CREATE TRIGGER apaga AFTER UPDATE ON Livro BEGIN DELETE FROM Livro; END");
    }
    table.edit();
    table.field(QStringLiteral("Localizacao")).setValue(QStringLiteral("Z-99"));
    table.post();

    QStringList expected = before;
    // Had the trigger run, no row would be left; instead all remain and just the location of the
    // first differs.
    expected[0].replace(QStringLiteral("text:'A-01'"), QStringLiteral("text:'Z-99'"));
    QCOMPARE(rawfile::storedRows(path, QStringLiteral("Livro")), expected);
}

void TableFileTest::aLockedFileIsInUse()
{
    books::Fixture fixture;
    const QString path = fixture.files.path(QStringLiteral("Livro.DB"));
    Raw other(path);
    // In rollback-journal mode an exclusive transaction keeps out readers too, so even the reading
    // done on opening fails.
    other.exec("BEGIN EXCLUSIVE");
    const QString message = openError(*fixture.table);
    QCOMPARE(message, QStringLiteral("Cannot open table Livro (%1): the file is in use by another program.").arg(path));
    other.exec("ROLLBACK");
    // The same Table object opens once the lock is gone, so a failed open must leave it fit for
    // another try.
    QCOMPARE(openError(*fixture.table), QString());
}

void TableFileTest::aLeftoverJournalIsRolledBackOnOpening_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-write") << false;
    // Rolling back means writing to the file, so a table set to read-only must still let the
    // recovery through.
    QTest::newRow("read-only view") << true;
}

void TableFileTest::aLeftoverJournalIsRolledBackOnOpening()
{
    QFETCH(bool, readOnly);
    books::Fixture fixture;
    testsupport::TableFiles crashed;
    const QString original = fixture.files.path(QStringLiteral("Livro.DB"));
    // Read before the transaction starts, these are the committed rows that recovery has to bring
    // back.
    const QStringList stored = rawfile::storedRows(original, QStringLiteral("Livro"));
    leaveHotJournal(original, crashed.directory());

    Table table(QStringLiteral("Livro"));
    table.setDirectory(crashed.directory());
    table.setFileName(QStringLiteral("Livro.DB"));
    table.setReadOnly(readOnly);
    QCOMPARE(openError(table), QString());
    // None of the 400 uncommitted rows may be counted.
    QCOMPARE(table.recordCount(), stored.size());
    table.close();
    QCOMPARE(rawfile::storedRows(crashed.path(QStringLiteral("Livro.DB")), QStringLiteral("Livro")), stored);
    // SQLite deletes the journal as the last step of a rollback, so its absence shows that
    // recovery was finished.
    QVERIFY(!QFile::exists(crashed.path(QStringLiteral("Livro.DB-journal"))));
}

void TableFileTest::aJournalThatCannotBeRolledBackIsSaidSo()
{
    books::Fixture fixture;
    testsupport::TableFiles crashed;
    leaveHotJournal(fixture.files.path(QStringLiteral("Livro.DB")), crashed.directory());
    const QString path = crashed.path(QStringLiteral("Livro.DB"));

    Table table(QStringLiteral("Livro"));
    table.setDirectory(crashed.directory());
    table.setFileName(QStringLiteral("Livro.DB"));
    FailingVfs vfs;
    // Recovery copies the old pages from the journal back into the file; a failing write there
    // stops it. The fault is set after the crashed copy is made, so the preparation is untouched.
    vfs.fail(FailingVfs::Operation::Write, QStringLiteral("/Livro.DB"), 1, SQLITE_IOERR_WRITE);
    const QString message = openError(table);
    // Only the start is compared, since the detail inside the parentheses is not fixed here.
    QVERIFY2(message.startsWith(QStringLiteral("Cannot open table Livro (%1): the file was left unfinished by a crash "
                                               "and could not be recovered (")
                                    .arg(path)),
             qPrintable(message));
    QVERIFY(!table.active());
    // The journal holds the only copy of the old pages, so a failed recovery must leave it for the
    // next try.
    QVERIFY(QFile::exists(path + QStringLiteral("-journal")));

    vfs.heal();
    // With writing possible again, the same table opens from the same journal.
    QCOMPARE(openError(table), QString());
}

void TableFileTest::aFileThatCannotBeOpenedShowsItsPlainPath()
{
    books::Fixture fixture;
    FailingVfs vfs;
    // A refused open must be told apart from a locked file, which has a message of its own.
    vfs.fail(FailingVfs::Operation::Open, QStringLiteral("/Livro.DB"), 1, SQLITE_CANTOPEN);
    const QString message = openError(*fixture.table);
    QCOMPARE(message, QStringLiteral("Cannot open table Livro (%1): the file cannot be opened.")
                          .arg(fixture.files.path(QStringLiteral("Livro.DB"))));
    // States the rule by itself: the form of a file name that SQLite accepts as a URI must not
    // reach the user.
    QVERIFY(!message.contains(QStringLiteral("file:")));
}

TOMARIL_TEST_MAIN(TableFileTest)

#include "tst_tablefile.moc"
