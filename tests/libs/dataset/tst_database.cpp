// One connection per folder, and transactions that span its files: a
// change across tables commits whole or not at all, and a roll back puts
// every table back as it was.
#include "Books.h"
#include <RawFile.h>

#include <EventLog.h>
#include <FailingVfs.h>
#include <TestApplication.h>

#include <dataset/Database.h>
#include <dataset/Errors.h>
#include <dataset/Filter.h>
#include <dataset/Table.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>

using dataset::Database;
using dataset::DatabaseError;
using dataset::FieldKind;
using dataset::Table;
using dataset::Transaction;
using testsupport::FailingVfs;

namespace {

// The codes are numbered on storing, so the two borrowers that Folder adds, Ana and Bruno, get 1
// and 2. Inome puts Ana first, which makes her the current record after an open.
dataset::TableSchema borrowers()
{
    return {QStringLiteral("Cliente"),
            {{QStringLiteral("Nome"), FieldKind::Text, 40},
             {QStringLiteral("Ccodigo"), FieldKind::AutoInc},
             {QStringLiteral("Contador"), FieldKind::Integer}},
            {{QStringLiteral("Inome"), {{QStringLiteral("Nome")}}}}};
}

// How many descriptors of this process are open on the file.
int handlesOn(const QString& path)
{
    // The links under /proc/self/fd show resolved paths, so the path must be resolved too; a
    // temporary folder reached through a symbolic link would otherwise count as zero. Journals
    // have other names and are not counted.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& entry : descriptors.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (entry.symLinkTarget() == target)
            ++count;
    return count;
}

// A folder with a book file and a borrower file, and tables on one database.
struct Folder {
    Database database; // outlives the tables on it
    books::Fixture books;
    Table borrower{QStringLiteral("Cliente")};
    dataset::DataSource borrowerSource;
    Table view{QStringLiteral("LivroP")};

    // The book fixture has already made its folder and Livro.DB. This adds the second file beside
    // it and puts all three tables on the one database. Nothing is opened, so each test chooses
    // the order of opening, which decides the connection's main file.
    Folder()
    {
        books.files.create(QStringLiteral("Cliente.DB"), borrowers(),
                           {{QStringLiteral("Ana"), {}, 2}, {QStringLiteral("Bruno"), {}, QVariant()}});
        books.table->setDatabase(&database);
        borrower.setDirectory(books.files.directory());
        borrower.setFileName(QStringLiteral("Cliente.DB"));
        borrower.setIndexName(QStringLiteral("Inome"));
        borrower.setDatabase(&database);
        borrowerSource.setTable(&borrower);
        view.setDirectory(books.files.directory());
        // A second table on the same file as the book table, read-only and ordered by code, so
        // findKey() on it takes a code and not a title.
        view.setFileName(QStringLiteral("Livro.DB"));
        view.setReadOnly(true);
        view.setIndexName(QStringLiteral("icodigo"));
        view.setDatabase(&database);
    }

    Table& book() { return *books.table; }
    QString path(const QString& name) const { return books.files.path(name); }
    // Reads by the file's path and not through the folder's tables, so it tells what is stored,
    // whatever a table still holds as a pending edit.
    QStringList rows(const QString& file, const QString& table) const { return rawfile::storedRows(path(file), table); }
    QStringList everything() const
    {
        return rows(QStringLiteral("Livro.DB"), QStringLiteral("Livro"))
            + rows(QStringLiteral("Cliente.DB"), QStringLiteral("Cliente"));
    }
};

// What a table is, as a bound control sees it.
QString stateOf(const Table& table)
{
    // The numeric value of the state is the index here, so the names must stay in the order of
    // Table::State.
    static const char* const states[] = {"inactive", "browse", "edit", "insert"};
    QString text = QString::fromUtf8(states[int(table.state())]);
    // The first field stands for the current record: the title of a book, the name of a borrower.
    // An empty table has no record to show, so its text has the state and index only.
    if (!table.isEmpty())
        text += u' ' + table.fields().front()->displayText();
    return text + (table.modified() ? QStringLiteral(" modified") : QString()) + u' ' + table.indexName()
        + (table.filtered() ? QStringLiteral(" filtered") : QString());
}

// A loan's writes across two files: the book marked and counted, the
// borrower counted.
void lend(Folder& folder)
{
    // Works on the current record of each table and opens no transaction of its own; the caller's
    // scope joins the two posts. After a plain open these are "árvore da vida", whose counter goes
    // from 1 to 2, and Ana, whose counter goes from 2 to 3. A blank counter reads as 0 and becomes
    // 1.
    folder.book().edit();
    folder.book().field(QStringLiteral("Retirada")).setValue(true);
    folder.book().field(QStringLiteral("Contador")).setValue(folder.book().field(QStringLiteral("Contador")).asInteger() + 1);
    folder.book().post();
    folder.borrower.edit();
    folder.borrower.field(QStringLiteral("Contador")).setValue(folder.borrower.field(QStringLiteral("Contador")).asInteger() + 1);
    folder.borrower.post();
}

} // namespace

// Each test builds its own Folder, so no test depends on what another wrote. Results are checked
// on three sides: the tables' state, the rows and hashes of the files, and the process's open
// descriptors.
class DatabaseTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneConnectionHoldsEveryFileOnce();
    void theConnectionClosesWithTheLastTable();
    void aFileOutsideTheFolderIsRefused();
    void aTransactionCommitsEveryFile();
    void leavingTheScopeRollsEveryFileBack();
    void aRollBackPutsEveryTableBack_data();
    void aRollBackPutsEveryTableBack();
    void nestedScopesAreSavepoints();
    void aFailingWriteInTheMiddleLeavesEveryFileAsBefore_data();
    void aFailingWriteInTheMiddleLeavesEveryFileAsBefore();
    void aPostIsOneTransactionWithItsEvents();
    void aWriteRefusedByTheStorageNamesTableAndFile_data();
    void aWriteRefusedByTheStorageNamesTableAndFile();
    void aReplacedFileAsksForARestart();
    void aChangeWaitsForAnotherCopyToFinish();
    void filesNotTouchedStayOutOfTheTransaction();
};

void DatabaseTest::oneConnectionHoldsEveryFileOnce()
{
    Folder folder;
    folder.book().open();
    folder.borrower.open();
    folder.view.open();
    QVERIFY(folder.database.isOpen());
    QCOMPARE(folder.database.folder(), folder.books.files.directory());
    // Two tables, the book table and the view, use this file, yet it is open once.
    QCOMPARE(handlesOn(folder.path(QStringLiteral("Livro.DB"))), 1);
    QCOMPARE(handlesOn(folder.path(QStringLiteral("Cliente.DB"))), 1);
    QCOMPARE(folder.view.recordCount(), books::rows().size());

    // The view, a second cursor on the book file, reads what the table writes.
    folder.view.findKey({1});
    // By code, the first record is number 1, the one the view stands on. Under the title index
    // first() would go to "árvore da vida", code 2, and the view would have nothing new to show.
    folder.book().setIndexName(QStringLiteral("icodigo"));
    folder.book().first();
    folder.book().edit();
    folder.book().field(QStringLiteral("Título")).setValue(QStringLiteral("Dom Casmurro revisto"));
    folder.book().post();
    // The view is told to read its record again before the comparison; nothing here relies on it
    // following the other table's post by itself.
    folder.view.reread();
    QCOMPARE(folder.view.field(QStringLiteral("Título")).asString(), QStringLiteral("Dom Casmurro revisto"));
}

void DatabaseTest::theConnectionClosesWithTheLastTable()
{
    Folder folder;
    folder.book().open();
    folder.borrower.open();
    folder.view.open();
    // The main file stays while another table is open.
    folder.book().close();
    // The view still needs the file, so closing the book table must not take it away.
    QCOMPARE(handlesOn(folder.path(QStringLiteral("Livro.DB"))), 1);
    folder.view.close();
    QVERIFY(folder.database.isOpen());
    // No table uses Livro.DB now, but it was opened first and is the connection's main database,
    // which SQLite cannot detach. It goes only when the connection itself closes with the last
    // table.
    QCOMPARE(handlesOn(folder.path(QStringLiteral("Livro.DB"))), 1);
    QCOMPARE(folder.borrower.recordCount(), 2);
    folder.borrower.close();
    QVERIFY(!folder.database.isOpen());
    QCOMPARE(handlesOn(folder.path(QStringLiteral("Livro.DB"))), 0);
    QCOMPARE(handlesOn(folder.path(QStringLiteral("Cliente.DB"))), 0);

    // Opened again in another order: the borrower file is main now.
    folder.borrower.open();
    folder.book().open();
    QCOMPARE(folder.book().recordCount(), books::rows().size());
    folder.borrower.close();
    // The same rule with the parts exchanged: Cliente.DB was opened first this time and stays open
    // after its table has closed, until the book table closes too.
    QCOMPARE(handlesOn(folder.path(QStringLiteral("Cliente.DB"))), 1);
    folder.book().close();
    QCOMPARE(handlesOn(folder.path(QStringLiteral("Cliente.DB"))), 0);
}

void DatabaseTest::aFileOutsideTheFolderIsRefused()
{
    Folder folder;
    // The first table to open gives the database its folder; the borrower table is then pointed at
    // another one.
    folder.book().open();
    testsupport::TableFiles elsewhere;
    // The file exists and has the right name and schema, so the folder is the one thing that can
    // make the open fail.
    elsewhere.create(QStringLiteral("Cliente.DB"), borrowers());
    folder.borrower.setDirectory(elsewhere.directory());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, folder.borrower.open());
    QVERIFY(!folder.borrower.active());
    // The refusal must not leave the foreign file open or attached.
    QCOMPARE(handlesOn(elsewhere.path(QStringLiteral("Cliente.DB"))), 0);
}

void DatabaseTest::aTransactionCommitsEveryFile()
{
    Folder folder;
    folder.book().open();
    folder.borrower.open();
    {
        Transaction transaction(folder.database);
        lend(folder);
        transaction.commit();
    }
    QVERIFY(!folder.database.inTransaction());
    const QStringList books = folder.rows(QStringLiteral("Livro.DB"), QStringLiteral("Livro"));
    // Rows come in code order, so index 1 is code 2, the book that was current by title. After its
    // code come Retirada, now 1 for true, and Contador, 1 + 1 = 2. The date and the amount were
    // never filled.
    QCOMPARE(books[1], QStringLiteral("2|text:'árvore da vida'|text:'B-02'|integer:2|integer:1|integer:2|null:NULL|null:NULL"));
    QCOMPARE(folder.rows(QStringLiteral("Cliente.DB"), QStringLiteral("Cliente")).first(),
             QStringLiteral("1|text:'Ana'|integer:1|integer:3"));
}

void DatabaseTest::leavingTheScopeRollsEveryFileBack()
{
    Folder folder;
    folder.book().open();
    folder.borrower.open();
    const QStringList before = folder.everything();
    const QByteArray bookHash = rawfile::hash(folder.path(QStringLiteral("Livro.DB")));
    const QByteArray borrowerHash = rawfile::hash(folder.path(QStringLiteral("Cliente.DB")));
    {
        Transaction transaction(folder.database);
        // No commit follows, so leaving the scope is what undoes both posts.
        lend(folder);
    }
    QVERIFY(!folder.database.inTransaction());
    QCOMPARE(folder.everything(), before);
    // Equal rows could still sit in a rewritten file; equal hashes show that the bytes are the
    // same as before.
    QCOMPARE(rawfile::hash(folder.path(QStringLiteral("Livro.DB"))), bookHash);
    QCOMPARE(rawfile::hash(folder.path(QStringLiteral("Cliente.DB"))), borrowerHash);
    // A journal left behind could be taken by SQLite, at the next open, for an interrupted change
    // that has to be rolled back.
    QVERIFY(!QFile::exists(folder.path(QStringLiteral("Livro.DB-journal"))));
}

// Whatever the tables were doing when the transaction began, they are so
// again after it rolls back, and their controls hear of it.
void DatabaseTest::aRollBackPutsEveryTableBack_data()
{
    // The value is a mark that the test compares by name. "browse" matches none of its branches,
    // so that row starts from the found record as it is.
    QTest::addColumn<QString>("before");
    QTest::newRow("browsing") << "browse";
    QTest::newRow("a pending edit") << "edit";
    QTest::newRow("a pending insert") << "insert";
    QTest::newRow("filtered") << "filtered";
}

void DatabaseTest::aRollBackPutsEveryTableBack()
{
    QFETCH(QString, before);
    Folder folder;
    folder.book().open();
    folder.borrower.open();
    folder.book().findNearest(QStringLiteral("Iracema"));
    if (before == QStringLiteral("edit")) {
        folder.book().edit();
        folder.book().field(QStringLiteral("Localizacao")).setValue(QStringLiteral("Z-01"));
    } else if (before == QStringLiteral("insert")) {
        folder.book().insert();
        folder.book().field(QStringLiteral("Título")).setValue(QStringLiteral("Sagarana"));
    } else if (before == QStringLiteral("filtered")) {
        folder.book().setFilter(dataset::FilterExpression::parse(QStringLiteral("Retirada<>True")));
        folder.book().next();
    }
    // Taken after the edit, insert or filter has begun, so the pending state is itself part of
    // what the roll back must restore.
    const QString bookBefore = stateOf(folder.book());
    // stateOf() shows the title only. In the edit row the change not yet posted is in the
    // location, so "Z-01" has to be compared by itself.
    const QString locationBefore = folder.book().field(QStringLiteral("Localizacao")).displayText();
    const QString borrowerBefore = stateOf(folder.borrower);
    const int countBefore = folder.book().recordCount();
    const QStringList filesBefore = folder.everything();
    testsupport::EventLog told(folder.books.source);
    {
        Transaction transaction(folder.database);
        // Index, record and contents are all changed for the book table, and the borrower table is
        // moved to its last record, so a roll back that restored the files alone would show up in
        // stateOf().
        folder.book().setIndexName(QStringLiteral("icodigo"));
        folder.book().findKey({5});
        lend(folder);
        folder.borrower.last();
        // Empties the log of the events these changes caused, so that what is taken after the
        // scope comes from the roll back.
        told.take();
    }
    QCOMPARE(stateOf(folder.book()), bookBefore);
    QCOMPARE(folder.book().field(QStringLiteral("Localizacao")).displayText(), locationBefore);
    QCOMPARE(stateOf(folder.borrower), borrowerBefore);
    QCOMPARE(folder.book().recordCount(), countBefore);
    QCOMPARE(folder.everything(), filesBefore);
    const QString events = told.take();
    QVERIFY2(events.contains(QStringLiteral("record")) && events.contains(QStringLiteral("state")), qPrintable(events));

    // The pending edit goes on from where it was.
    folder.book().next();
    // Moving on posts what was pending, so the table ends in browse and the change is now in the
    // file. For the edit it is in the row at index 2, Iracema with code 3; the insert makes one
    // row more.
    QCOMPARE(folder.book().state(), Table::State::Browse);
    if (before == QStringLiteral("edit"))
        QVERIFY(folder.rows(QStringLiteral("Livro.DB"), QStringLiteral("Livro"))[2].contains(QStringLiteral("'Z-01'")));
    if (before == QStringLiteral("insert"))
        QCOMPARE(folder.rows(QStringLiteral("Livro.DB"), QStringLiteral("Livro")).size(), books::rows().size() + 1);
}

// Three inner scopes are tried within one outer transaction: one left without a commit, one
// committed, and one still open when the outer scope tries to commit.
void DatabaseTest::nestedScopesAreSavepoints()
{
    Folder folder;
    folder.book().open();
    folder.borrower.open();
    {
        Transaction outer(folder.database);
        folder.borrower.edit();
        folder.borrower.field(QStringLiteral("Contador")).setValue(10);
        folder.borrower.post();
        {
            Transaction inner(folder.database);
            lend(folder);
        }
        // The inner scope had counted Ana from 10 to 11. Its roll back must return to 10, the
        // outer scope's value, and not to the 2 that is in the file.
        QCOMPARE(folder.borrower.field(QStringLiteral("Contador")).asInteger(), 10);
        {
            Transaction inner(folder.database);
            folder.book().edit();
            folder.book().field(QStringLiteral("Localizacao")).setValue(QStringLiteral("Z-02"));
            folder.book().post();
            inner.commit();
        }
        // The outer scope may not commit while an inner one is open. The lambda ends the inner
        // scope as the exception leaves it, so the outer transaction is free to commit just after.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, [&] {
            Transaction inner(folder.database);
            outer.commit();
        }());
        outer.commit();
    }
    QCOMPARE(folder.rows(QStringLiteral("Cliente.DB"), QStringLiteral("Cliente")).first(),
             QStringLiteral("1|text:'Ana'|integer:1|integer:10"));
    const QStringList books = folder.rows(QStringLiteral("Livro.DB"), QStringLiteral("Livro"));
    // The location comes from the committed inner scope. Retirada is still 0 and Contador still 1,
    // as the loan of the first inner scope was undone.
    QCOMPARE(books[1], QStringLiteral("2|text:'árvore da vida'|text:'Z-02'|integer:2|integer:0|integer:1|null:NULL|null:NULL"));
}

// A full disk or a failing device at any write of the second file: the
// whole change is gone from both files, the tables stand where they were.
void DatabaseTest::aFailingWriteInTheMiddleLeavesEveryFileAsBefore_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("code");
    // Kept as int so that the column needs no meta-type for the enumeration; the test casts it
    // back.
    const int write = int(FailingVfs::Operation::Write);
    const int sync = int(FailingVfs::Operation::Sync);
    // The rows follow the steps by which SQLite stores a change: the journal is written as pages
    // are first changed, then at commit the super-journal is written, the journals are synced and
    // the files themselves written.
    QTest::newRow("borrower's journal full") << write << "/Cliente.DB-journal" << 1 << SQLITE_FULL;
    QTest::newRow("borrower's file full at commit") << write << "/Cliente.DB" << 1 << SQLITE_FULL;
    QTest::newRow("book's file failing at commit") << write << "/Livro.DB" << 1 << SQLITE_IOERR_WRITE;
    QTest::newRow("book's journal not synced") << sync << "/Livro.DB-journal" << 1 << SQLITE_IOERR_FSYNC;
    // A super-journal is made only when a commit covers more than one file. It takes the main
    // file's name with a changing ending, hence the pattern; Livro.DB is main because the test
    // opens it first.
    QTest::newRow("super-journal not written") << write << "/Livro.DB-mj*" << 1 << SQLITE_FULL;
}

void DatabaseTest::aFailingWriteInTheMiddleLeavesEveryFileAsBefore()
{
    QFETCH(int, operation);
    QFETCH(QString, file);
    QFETCH(int, nth);
    QFETCH(int, code);

    // Stands before the Folder because SQLite ties a file to its VFS on opening. It is also
    // destroyed after the Folder, when the connection no longer uses it.
    FailingVfs vfs;
    Folder folder;
    folder.book().open();
    folder.borrower.open();
    folder.book().findNearest(QStringLiteral("Iracema"));
    const QString bookBefore = stateOf(folder.book());
    const QStringList before = folder.everything();
    const QByteArray bookHash = rawfile::hash(folder.path(QStringLiteral("Livro.DB")));
    const QByteArray borrowerHash = rawfile::hash(folder.path(QStringLiteral("Cliente.DB")));

    // Armed only after opening and hashing, so that the failure falls in the loan and not in the
    // preparation.
    vfs.fail(FailingVfs::Operation(operation), file, nth, code);
    // Depending on the row, the error comes out of a post inside lend() or out of commit(). The
    // lambda holds both, and the transaction has ended before the checks begin.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, [&] {
        Transaction transaction(folder.database);
        lend(folder);
        transaction.commit();
    }());
    vfs.heal();
    // Makes sure the chosen operation was really reached; otherwise an error from elsewhere could
    // let the row pass.
    QVERIFY(vfs.seen(FailingVfs::Operation(operation), file) >= nth);
    QCOMPARE(folder.everything(), before);
    QCOMPARE(rawfile::hash(folder.path(QStringLiteral("Livro.DB"))), bookHash);
    QCOMPARE(rawfile::hash(folder.path(QStringLiteral("Cliente.DB"))), borrowerHash);
    QCOMPARE(stateOf(folder.book()), bookBefore);

    // Nothing is left half-done: the same change succeeds afterwards.
    Transaction transaction(folder.database);
    lend(folder);
    transaction.commit();
    // The counter is 2 + 1 = 3. A 4 would mean that the failed attempt had left its own count
    // behind.
    QVERIFY(folder.rows(QStringLiteral("Cliente.DB"), QStringLiteral("Cliente")).first().endsWith(QStringLiteral("integer:3")));
}

// What an event handler writes commits with the record, or not at all.
void DatabaseTest::aPostIsOneTransactionWithItsEvents()
{
    Folder folder;
    folder.book().open();
    folder.borrower.open();
    bool failBorrower = true;
    // The handlers form a chain: posting the book runs its after-post handler, which posts the
    // borrower, whose before-post handler throws. The error thus arrives when the book's record
    // has already been written, and must still undo it.
    folder.borrower.setBeforePost([&](Table&) {
        if (failBorrower)
            throw DatabaseError(QStringLiteral("refused by the borrower's rule"));
    });
    folder.book().setAfterPost([&](Table&) {
        folder.borrower.edit();
        folder.borrower.field(QStringLiteral("Contador")).setValue(99);
        folder.borrower.post();
    });
    const QStringList before = folder.everything();
    folder.book().edit();
    folder.book().field(QStringLiteral("Localizacao")).setValue(QStringLiteral("Z-03"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, folder.book().post());
    QCOMPARE(folder.everything(), before);
    // The book goes back to the edit it was in before the post, with the typed location kept for
    // another try. The borrower's edit began inside the post, so that table returns to browse.
    QCOMPARE(folder.book().state(), Table::State::Edit);
    QCOMPARE(folder.book().field(QStringLiteral("Localizacao")).asString(), QStringLiteral("Z-03"));
    QCOMPARE(folder.borrower.state(), Table::State::Browse);

    failBorrower = false;
    // Nothing is typed again: the edit that was kept is enough for the second post.
    folder.book().post();
    QVERIFY(folder.rows(QStringLiteral("Livro.DB"), QStringLiteral("Livro"))[1].contains(QStringLiteral("'Z-03'")));
    QCOMPARE(folder.rows(QStringLiteral("Cliente.DB"), QStringLiteral("Cliente")).first(),
             QStringLiteral("1|text:'Ana'|integer:1|integer:99"));
}

void DatabaseTest::aWriteRefusedByTheStorageNamesTableAndFile_data()
{
    // The text serves twice: the test finds "in use" in it to choose how to provoke the failure,
    // and it is also the end of the expected message.
    QTest::addColumn<QString>("cause");
    QTest::newRow("full disk") << "database or disk is full";
    QTest::newRow("another program writing") << "the file is in use by another program";
}

void DatabaseTest::aWriteRefusedByTheStorageNamesTableAndFile()
{
    QFETCH(QString, cause);
    FailingVfs vfs;
    Folder folder;
    Table& book = folder.book();
    book.open();
    const QStringList before = folder.everything();
    // Declared outside the branch so that the other connection keeps its lock through the post and
    // the checks after it.
    std::unique_ptr<rawfile::Raw> other;
    if (cause.contains(QStringLiteral("in use"))) {
        other = std::make_unique<rawfile::Raw>(folder.path(QStringLiteral("Livro.DB")));
        // This takes SQLite's write lock at once but still lets others read, so the post is
        // refused while everything() can go on reading the file.
        other->exec("BEGIN IMMEDIATE");
    } else {
        vfs.fail(FailingVfs::Operation::Write, QStringLiteral("/Livro.DB-journal"), 1, SQLITE_FULL);
    }
    book.edit();
    book.field(QStringLiteral("Localizacao")).setValue(QStringLiteral("Z-04"));
    QString message;
    try {
        book.post();
    } catch (const DatabaseError& error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("Cannot write to table Livro (%1): %2.").arg(folder.path(QStringLiteral("Livro.DB")), cause));
    QCOMPARE(folder.everything(), before);
    // A refused write must not cost the user what was typed: the table stays in edit and the new
    // location is still in the field.
    QCOMPARE(book.state(), Table::State::Edit);
    QCOMPARE(book.field(QStringLiteral("Localizacao")).asString(), QStringLiteral("Z-04"));
}

void DatabaseTest::aReplacedFileAsksForARestart()
{
    Folder folder;
    Table& book = folder.book();
    book.open();
    const QString path = folder.path(QStringLiteral("Livro.DB"));
    // A restore by another program: a new file put in the old one's place.
    QVERIFY(QFile::copy(path, path + QStringLiteral(".novo")));
    // POSIX rename() replaces an existing file in one step, which QFile::rename() refuses to do.
    // The table's open descriptor still leads to the old file, which no longer has a name, so a
    // write through it would be lost.
    QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".novo")).constData(), QFile::encodeName(path).constData()) == 0);
    // Read after the exchange, so the last check compares the new file with itself and shows that
    // the refused post did not reach it.
    const QStringList before = folder.rows(QStringLiteral("Livro.DB"), QStringLiteral("Livro"));
    book.edit();
    book.field(QStringLiteral("Localizacao")).setValue(QStringLiteral("Z-05"));
    QString message;
    try {
        book.post();
    } catch (const DatabaseError& error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("Cannot write to table Livro (%1): the file was replaced while the program was "
                                     "running; restart the program.")
                          .arg(path));
    QCOMPARE(folder.rows(QStringLiteral("Livro.DB"), QStringLiteral("Livro")), before);
}

// Another copy holds the write lock for a moment: a change that reads and
// then writes waits for it, instead of failing at once.
void DatabaseTest::aChangeWaitsForAnotherCopyToFinish()
{
    Folder folder;
    folder.book().open();
    folder.borrower.open();
    // Set once the other connection holds the lock. Without this the transaction below might start
    // first, and there would be nothing to wait for.
    std::promise<void> locked;
    // The second connection is created, used and closed within the thread. The path is copied in,
    // so the thread does not touch the folder's tables.
    std::thread otherCopy([&, path = folder.path(QStringLiteral("Cliente.DB"))] {
        rawfile::Raw raw(path);
        raw.exec("BEGIN IMMEDIATE");
        raw.exec("UPDATE Cliente SET Nome = 'Ana Maria' WHERE Ccodigo = 1");
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        raw.exec("COMMIT");
    });
    locked.get_future().wait();
    {
        Transaction transaction(folder.database);
        // The borrower table was opened while the name was still "Ana". The result must hold both
        // changes: the other copy's "Ana Maria" and the counter raised from 2 to 3.
        lend(folder);
        transaction.commit();
    }
    // The thread is joined before the file is read, so its connection has finished by then.
    otherCopy.join();
    QCOMPARE(folder.rows(QStringLiteral("Cliente.DB"), QStringLiteral("Cliente")).first(),
             QStringLiteral("1|text:'Ana Maria'|integer:1|integer:3"));
}

// A change of one file commits that file alone: no super-journal, and the
// other files of the connection are not locked meanwhile.
void DatabaseTest::filesNotTouchedStayOutOfTheTransaction()
{
    FailingVfs vfs;
    Folder folder;
    folder.book().open();
    folder.borrower.open();
    // Counts are compared with the values taken here and not with zero, since opening the tables
    // may already have opened some of these files.
    const auto opened = [&](const char* file) { return vfs.seen(FailingVfs::Operation::Open, QString::fromUtf8(file)); };
    const int superJournals = opened("-mj*");
    const int bookJournals = opened("/Livro.DB-journal");
    const int borrowerJournals = opened("/Cliente.DB-journal");
    folder.borrower.edit();
    folder.borrower.field(QStringLiteral("Contador")).setValue(5);
    // A post outside any Transaction is a transaction by itself, and here it changes the borrower
    // file only.
    folder.borrower.post();
    QCOMPARE(opened("-mj*"), superJournals);
    QCOMPARE(opened("/Livro.DB-journal"), bookJournals);
    QCOMPARE(opened("/Cliente.DB-journal"), borrowerJournals + 1);
    {
        Transaction transaction(folder.database);
        lend(folder);
        transaction.commit();
    }
    // The contrast: lend() writes both files, so this commit needs a super-journal to bind them,
    // exactly one.
    QCOMPARE(opened("-mj*"), superJournals + 1);
}

TOMARIL_TEST_MAIN(DatabaseTest)

#include "tst_database.moc"
