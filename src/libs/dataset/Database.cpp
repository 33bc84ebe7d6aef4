/*
 * Keeps the table files of one folder open on a single SQLite connection: the first is its main
 * schema, later ones are attached, and acquire and release count the users of each. Transactions
 * nest, the outermost as BEGIN and inner ones as savepoints, each with snapshots of the enlisted
 * tables for a rollback to restore. Transaction objects open and end these scopes, the innermost
 * first. Files without users are dropped once no transaction is running.
 */
#include "Database.h"

#include "Errors.h"
#include "Sql_p.h"
#include "Sqlite_p.h"
#include "Table.h"
#include "TableSnapshot_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>

namespace dataset {

namespace {

// Each attached file keeps a page cache of its own; the large tables fill
// theirs, so their sum stays within the program's memory budget.
constexpr int cacheKiB = 8192;

// What the first 100 bytes of a table file must be, read before SQLite opens
// it: SQLite would make a WAL file's -wal and -shm at once.
QString headerProblem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the file cannot be read (%1)").arg(file.errorString());
    const QByteArray header = file.read(100);
    // The length 16 takes in the NUL that ends the signature. A file under 100 bytes, an empty one
    // included, is refused as well.
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return QStringLiteral("not a table file");
    // These bytes are the header's write and read versions; a 2 in either is enough to refuse the
    // file.
    if (header[18] == 2 || header[19] == 2)
        return QStringLiteral("the file is in write-ahead log (WAL) mode; only files in rollback-journal mode "
                              "can be opened");
    return {};
}

// Device and inode identify the file itself rather than its path, so another file renamed to the
// same path can be told apart.
bool identify(const QString& path, std::uint64_t& device, std::uint64_t& inode)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    device = std::uint64_t(status.st_dev);
    inode = std::uint64_t(status.st_ino);
    return true;
}

} // namespace

QString openFailureCause(const sqlite::Failure& failure, const QString& path)
{
    switch (failure.primaryCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("the file is in use by another program");
    case SQLITE_CANTOPEN:
        return QStringLiteral("the file cannot be opened");
    case SQLITE_NOTADB:
        return QStringLiteral("not a table file");
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CORRUPT:
        // A journal still beside the file shows that SQLite's recovery did not finish, so the same
        // codes get a different explanation.
        if (QFileInfo::exists(path + QStringLiteral("-journal")))
            return QStringLiteral("the file was left unfinished by a crash and could not be recovered (%1)")
                .arg(failure.message());
        return QStringLiteral("the file cannot be read (%1)").arg(failure.message());
    default:
        return QStringLiteral("not a table file (%1)").arg(failure.message());
    }
}

Database::Database() = default;

Database::~Database()
{
    m_scopes.clear();
    m_connection.reset();
}

sqlite::Connection& Database::connection() const
{
    if (!m_connection)
        throw DatabaseError(QStringLiteral("No table is open"));
    return *m_connection;
}

// Returns the schema name by which the caller addresses the file and later releases it. A file
// already held gains a user and keeps its name, even one with no users left that is waiting for a
// transaction to end.
QByteArray Database::acquire(const QString& path, const QString& tableName)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (Schema& schema : m_schemas) {
        if (schema.path == absolute) {
            ++schema.users;
            return schema.name;
        }
    }
    if (const QString problem = headerProblem(absolute); !problem.isEmpty())
        throw DatabaseError(problem);
    // SQLite calls the first file of a connection main whatever its table is called; later files
    // go by their table's name. The entry starts with one user, the caller.
    Schema schema{absolute, m_connection ? tableName.toUtf8() : QByteArray("main"), 1, 0, 0};
    identify(absolute, schema.device, schema.inode);

    if (!m_connection) {
        try {
            m_connection = std::make_unique<sqlite::Connection>(absolute, sqlite::Connection::Mode::Existing);
        } catch (const sqlite::Failure& failure) {
            throw DatabaseError(openFailureCause(failure, absolute));
        }
        m_folder = QFileInfo(absolute).absolutePath();
    } else {
        if (QFileInfo(absolute).absolutePath() != m_folder)
            throw DatabaseError(QStringLiteral("the file is not in the folder of the open tables (%1)").arg(m_folder));
        // SQLite ignores case in schema names, so "Games" and "games" could not be attached side
        // by side.
        for (const Schema& other : m_schemas)
            if (QString::fromUtf8(other.name).compare(tableName, Qt::CaseInsensitive) == 0)
                throw DatabaseError(QStringLiteral("another file of a table named %1 is open").arg(tableName));
        try {
            // File and name are bound as values, so neither needs quoting in the SQL.
            sqlite::Statement attach(*m_connection, "ATTACH DATABASE ?1 AS ?2");
            attach.bindUtf8(1, sqlite::fileUri(absolute, false));
            attach.bind(2, tableName);
            attach.run();
        } catch (const sqlite::Failure& failure) {
            throw DatabaseError(openFailureCause(failure, absolute));
        }
    }
    m_schemas.push_back(schema);
    try {
        // A negative cache_size counts KiB instead of pages: -8192 allows this file 8 MiB.
        m_connection->exec("PRAGMA " + sql::quoted(QString::fromUtf8(schema.name)) + ".cache_size = -"
                           + QByteArray::number(cacheKiB));
    } catch (const sqlite::Failure& failure) {
        // The entry is already listed with one user, which the caller will never give back after
        // an exception, so it is taken back here.
        release(schema.name);
        throw DatabaseError(openFailureCause(failure, absolute));
    }
    return schema.name;
}

// Lowers the count and leaves it to dropUnused whether the file can go now. An unknown name
// changes no count.
void Database::release(const QByteArray& name) noexcept
{
    const auto found = std::find_if(m_schemas.begin(), m_schemas.end(), [&](const Schema& s) { return s.name == name; });
    if (found != m_schemas.end() && found->users > 0)
        --found->users;
    dropUnused();
}

// Detaches the files no table uses any more, and closes the connection when
// none is used; main goes last, with the connection. Nothing is detached
// inside a transaction: that waits for its end.
void Database::dropUnused() noexcept
{
    if (!m_connection || !m_scopes.empty() || m_connection->inTransaction())
        return;
    const bool used = std::any_of(m_schemas.begin(), m_schemas.end(), [](const Schema& s) { return s.users > 0; });
    if (!used) {
        m_schemas.clear();
        m_connection.reset();
        m_folder.clear();
        return;
    }
    for (auto it = m_schemas.begin(); it != m_schemas.end();) {
        // SQLite cannot detach main, so it stays listed without users while other files are in
        // use. If a DETACH fails, for instance because a statement is still reading, the entry is
        // kept and tried again at the next call.
        if (it->users == 0 && it->name != "main"
            && sqlite3_exec(m_connection->handle(), ("DETACH DATABASE " + sql::quoted(QString::fromUtf8(it->name))).constData(),
                            nullptr, nullptr, nullptr)
                == SQLITE_OK)
            it = m_schemas.erase(it);
        else
            ++it;
    }
}

// An open connection goes on using the old file after another has been renamed over its path;
// comparing identities reveals that. A path that has vanished counts as replaced, an unknown
// schema name does not.
bool Database::replaced(const QByteArray& name) const
{
    for (const Schema& schema : m_schemas) {
        if (schema.name != name)
            continue;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        return !identify(schema.path, device, inode) || device != schema.device || inode != schema.inode;
    }
    return false;
}

// True for the first claim of a schema within the outermost transaction, false for repeats and
// outside a transaction. Claims outlast inner scopes, and unclaim makes a schema claimable again.
bool Database::claimFor(const QByteArray& schema)
{
    if (m_scopes.empty() || std::find(m_claimed.begin(), m_claimed.end(), schema) != m_claimed.end())
        return false;
    m_claimed.push_back(schema);
    return true;
}

void Database::unclaim(const QByteArray& schema) noexcept
{
    std::erase(m_claimed, schema);
}

void Database::enlist(Table& table)
{
    m_tables.push_back(&table);
}

// The snapshots of open scopes must lose the table too, or a later rollback would restore through
// a dangling pointer.
void Database::leave(Table& table) noexcept
{
    std::erase(m_tables, &table);
    for (Scope& scope : m_scopes)
        std::erase_if(scope.snapshots, [&](const auto& snapshot) { return snapshot->table == &table; });
}

void Database::begin()
{
    sqlite::Connection& db = connection();
    const size_t depth = m_scopes.size();
    // The first scope sends BEGIN. With one scope open, depth is 1 and the savepoint is tomaril_1,
    // a name that commitScope and rollbackScope work out again from the size of the stack.
    db.exec(depth == 0 ? QByteArray("BEGIN") : "SAVEPOINT tomaril_" + QByteArray::number(depth));
    if (depth == 0)
        m_claimed.clear();
    Scope scope;
    scope.snapshots.reserve(m_tables.size());
    for (Table* table : m_tables)
        scope.snapshots.push_back(table->snapshot());
    m_scopes.push_back(std::move(scope));
}

void Database::commitScope()
{
    const size_t depth = m_scopes.size() - 1;
    // If this throws, the scope is still on the stack, so the destructor of Transaction can roll
    // it back.
    connection().exec(depth == 0 ? QByteArray("COMMIT") : "RELEASE tomaril_" + QByteArray::number(depth));
    m_scopes.pop_back();
    if (m_scopes.empty())
        m_claimed.clear();
    // Files released during the transaction had to stay attached; they can go now if this was the
    // outermost scope.
    dropUnused();
}

void Database::rollbackScope() noexcept
{
    const size_t depth = m_scopes.size() - 1;
    // SQLite may have rolled the whole transaction back itself (a full disk).
    if (m_connection && m_connection->inTransaction()) {
        // ROLLBACK TO undoes the work but leaves the savepoint standing, so a RELEASE must follow
        // to remove it.
        const QByteArray sql = depth == 0 ? QByteArray("ROLLBACK")
                                          : "ROLLBACK TO tomaril_" + QByteArray::number(depth) + "; RELEASE tomaril_"
                + QByteArray::number(depth);
        sqlite3_exec(m_connection->handle(), sql.constData(), nullptr, nullptr, nullptr);
    }
    // The scope leaves the stack before any table is told, so a handler that begins a transaction
    // gets the right depth.
    Scope scope = std::move(m_scopes.back());
    m_scopes.pop_back();
    if (m_scopes.empty())
        m_claimed.clear();
    // Tables whose restore returns true are told in a second pass, and just those still enlisted:
    // a handler may have closed one, which leave() then took off m_tables.
    std::vector<Table*> restored;
    for (const auto& snapshot : scope.snapshots)
        if (snapshot->table->restore(*snapshot))
            restored.push_back(snapshot->table);
    dropUnused();
    // A handler may move a table once it hears of the others: all are back first.
    for (Table* table : restored)
        if (std::find(m_tables.begin(), m_tables.end(), table) != m_tables.end())
            table->notifyRestored();
}

// m_depth is read before begin() adds the scope, so this transaction is the innermost one exactly
// when the stack holds m_depth + 1 scopes.
Transaction::Transaction(Database& database)
    : m_database(database)
    , m_depth(database.m_scopes.size())
{
    try {
        m_database.begin();
    } catch (const sqlite::Failure& failure) {
        throw failed(failure);
    }
}

// Works like the other constructor, but the table is remembered so that failures are worded by its
// writeError.
Transaction::Transaction(Table& table)
    : m_database(table.database())
    , m_table(&table)
    , m_depth(m_database.m_scopes.size())
{
    try {
        m_database.begin();
    } catch (const sqlite::Failure& failure) {
        throw failed(failure);
    }
}

Transaction::~Transaction()
{
    // A commit that threw leaves m_done false, so its scope is rolled back here.
    if (!m_done && m_database.m_scopes.size() == m_depth + 1)
        m_database.rollbackScope();
}

void Transaction::commit()
{
    // An outermost transaction has m_depth 0 and expects one scope; with an inner one still open
    // there are two, and the commit is refused. So is a second commit.
    if (m_done || m_database.m_scopes.size() != m_depth + 1)
        throw DatabaseError(QStringLiteral("A transaction can only be committed after the ones begun inside it"));
    try {
        m_database.commitScope();
    } catch (const sqlite::Failure& failure) {
        throw failed(failure);
    }
    m_done = true;
}

// Words the failure through the table the transaction was begun for, or else names the folder,
// since several files may be involved.
DatabaseError Transaction::failed(const sqlite::Failure& failure) const
{
    if (m_table)
        return m_table->writeError(failure);
    const bool busy = failure.primaryCode() == SQLITE_BUSY || failure.primaryCode() == SQLITE_LOCKED;
    return DatabaseError(QStringLiteral("Cannot write to the tables in %1: %2.")
                             .arg(QDir::toNativeSeparators(m_database.folder()),
                                  busy ? QStringLiteral("the files are in use by another program") : failure.message()));
}

} // namespace dataset
