#pragma once

// Thin RAII wrappers over the SQLite C API, private to the table engine.

#include "Errors.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace dataset::sqlite {

class Statement;

// A failure reported by SQLite, with its (extended) result code, so that the
// engine can say what it means for the table at hand.
class Failure : public DatabaseError {
public:
    Failure(int code, const QString& message);
    int code() const { return m_code; }
    int primaryCode() const { return m_code & 0xff; }

private:
    int m_code;
};

class Connection {
public:
    // Existing: the file must exist. Create: a new file is made if need be.
    enum class Mode { Existing, Create };

    Connection(const QString& path, Mode mode);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const QByteArray& sql);
    std::int64_t lastInsertRowid() const;
    int changes() const;
    bool inTransaction() const;
    sqlite3* handle() const { return m_db; }

    // Throws Failure with SQLite's code and message when rc is an error code.
    void check(int rc) const;

private:
    sqlite3* m_db = nullptr;
};

// The URI that opens an existing file, or creates it with `create`.
QByteArray fileUri(const QString& path, bool create);

class Statement {
public:
    Statement(Connection& connection, const QByteArray& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bindNull(int index);
    void bind(int index, std::int64_t value);
    void bind(int index, double value);
    void bind(int index, const QString& value);
    void bindUtf8(int index, const QByteArray& value);
    // Next row; false at the end. Resets itself at the end or on error.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    int columnType(int column) const;
    std::int64_t int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The column's bytes, valid until the next step or reset.
    QByteArray utf8(int column) const;

private:
    Connection& m_connection;
    sqlite3_stmt* m_stmt = nullptr;
};

// Statements kept prepared, keyed by their text, for as long as their owner
// (one table file on the connection) lives.
class StatementCache {
public:
    explicit StatementCache(Connection& connection) : m_connection(connection) {}
    Statement& operator()(const QByteArray& sql);

private:
    Connection& m_connection;
    std::unordered_map<QByteArray, std::unique_ptr<Statement>> m_statements;
};

// Resets a statement when the scope ends, so no read keeps its lock.
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& statement) : m_statement(statement) {}
    ~ResetOnExit() { m_statement.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Statement& m_statement;
};

// BEGIN IMMEDIATE ... COMMIT on a connection of its own (making new files);
// rolls back in the destructor unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace dataset::sqlite
