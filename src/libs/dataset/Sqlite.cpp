/*
 * Wraps an SQLite connection, its prepared statements and its transactions in objects that clean
 * up in their destructors. Result codes pass through Connection::check, which turns an error into
 * a Failure. Statements and transactions keep a reference to their connection, so it must outlive
 * them. A StatementCache hands out the same Statement again for the same SQL text, so one use must
 * be over before the next begins.
 */
#include "Sqlite_p.h"

#include "Collation_p.h"

#include <QUrl>

#include <sqlite3.h>

namespace dataset::sqlite {

Failure::Failure(int code, const QString& message)
    : DatabaseError(message)
    , m_code(code)
{
}

// Encoding keeps a question mark or hash in a path from being read as URI syntax: "/data/a?b.db"
// becomes "file:/data/a%3Fb.db?mode=rw".
QByteArray fileUri(const QString& path, bool create)
{
    return "file:" + QUrl::toPercentEncoding(path, "/") + (create ? "?mode=rwc" : "?mode=rw");
}

Connection::Connection(const QString& path, Mode mode)
{
    // NOMUTEX leaves the connection without its own lock, so two threads must not use it at the
    // same time.
    const int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_READWRITE
        | (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(fileUri(path, mode == Mode::Create).constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite gives a handle even for a failed open, except when it has no memory for one. The
        // code is read before the close, and the close is needed here because a constructor that
        // throws gets no destructor call.
        const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
        const QString message = m_db ? QString::fromUtf8(sqlite3_errstr(code)) : QStringLiteral("out of memory");
        sqlite3_close(m_db);
        throw Failure(code, message);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // A locked file is retried for up to two seconds before the busy error comes back.
    sqlite3_busy_timeout(m_db, 2000);
    // Nothing a file's schema holds may run: no trigger, no view, no
    // function that is not harmless.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // SQLite keeps collations per connection, so each new one needs this before it uses an index
    // built on the collation.
    registerFoldCollation(m_db);
}

Connection::~Connection()
{
    sqlite3_close(m_db);
}

void Connection::exec(const QByteArray& sql)
{
    check(sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr));
}

std::int64_t Connection::lastInsertRowid() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Connection::changes() const
{
    return sqlite3_changes(m_db);
}

bool Connection::inTransaction() const
{
    // SQLite turns autocommit off from BEGIN until COMMIT or ROLLBACK.
    return sqlite3_get_autocommit(m_db) == 0;
}

void Connection::check(int rc) const
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw Failure(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
}

Statement::Statement(Connection& connection, const QByteArray& sql)
    : m_connection(connection)
{
    m_connection.check(sqlite3_prepare_v3(connection.handle(), sql.constData(), int(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr));
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::bindNull(int index)
{
    m_connection.check(sqlite3_bind_null(m_stmt, index));
}

void Statement::bind(int index, std::int64_t value)
{
    m_connection.check(sqlite3_bind_int64(m_stmt, index, value));
}

void Statement::bind(int index, double value)
{
    m_connection.check(sqlite3_bind_double(m_stmt, index, value));
}

void Statement::bind(int index, const QString& value)
{
    bindUtf8(index, value.toUtf8());
}

void Statement::bindUtf8(int index, const QByteArray& value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporary from the QString overload may
    // go away after the call.
    m_connection.check(sqlite3_bind_text(m_stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT));
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // Comes before check, which may throw and would otherwise leave the statement unfinished.
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
        m_connection.check(rc);
    return false;
}

void Statement::run()
{
    ResetOnExit resetting(*this);
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

int Statement::columnType(int column) const
{
    return sqlite3_column_type(m_stmt, column);
}

std::int64_t Statement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::text(int column) const
{
    // The text is fetched first because that call may convert the value, and the byte count must
    // be that of the converted text.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArray Statement::utf8(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // Wraps SQLite's own memory without copying, so a caller that keeps the bytes must make a deep
    // copy.
    return QByteArray::fromRawData(data, sqlite3_column_bytes(m_stmt, column));
}

// The reference stays good while the map grows, since the map holds pointers. Values bound earlier
// survive a reset, so bind every parameter anew.
Statement& StatementCache::operator()(const QByteArray& sql)
{
    auto found = m_statements.find(sql);
    if (found == m_statements.end())
        found = m_statements.emplace(sql, std::make_unique<Statement>(m_connection, sql)).first;
    return *found->second;
}

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    // Takes the write lock at once, so a busy file fails here and not halfway through the work.
    m_connection.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    // SQLite may have rolled back by itself after an error, hence the second test. The raw call
    // ignores failures, as a destructor must not throw.
    if (!m_done && m_connection.inTransaction())
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    m_connection.exec("COMMIT");
    // Set only after COMMIT succeeded; if it throws, the destructor still rolls back.
    m_done = true;
}

} // namespace dataset::sqlite
