#pragma once

#include "Errors.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace dataset {

class Table;
class TableSnapshot;

namespace sqlite {
class Connection;
class Failure;
} // namespace sqlite

// The one SQLite connection on a data folder. The first table opened on it
// is its main database; the other files are attached under their table
// names. Further tables on an attached file (read-only views) share its
// schema. The connection closes when the last table on it closes.
//
// Tables given no database open one of their own: a second Database on the
// same folder behaves as a second copy of the program would.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isOpen() const { return m_connection != nullptr; }
    // The folder of the main database; empty while closed.
    const QString& folder() const { return m_folder; }
    bool inTransaction() const { return !m_scopes.empty(); }

private:
    friend class Table;
    friend class TableFile;
    friend class Transaction;

    struct Schema {
        QString path;
        QByteArray name; // "main" or the table's name
        int users = 0;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
    };
    struct Scope {
        std::vector<std::unique_ptr<TableSnapshot>> snapshots;
    };

    // Opens `path` as main or attaches it as `tableName`, after checking
    // from its header that it is a table file in rollback-journal mode.
    // Throws DatabaseError with the cause.
    QByteArray acquire(const QString& path, const QString& tableName);
    void release(const QByteArray& schema) noexcept;
    sqlite::Connection& connection() const;
    // Whether the file behind the schema is no longer the one opened.
    bool replaced(const QByteArray& schema) const;

    // Whether the schema still needs its write lock in the transaction under
    // way; marks it as having it. See TableFile::claim.
    bool claimFor(const QByteArray& schema);
    void unclaim(const QByteArray& schema) noexcept;

    void enlist(Table& table);
    void leave(Table& table) noexcept;

    void begin();
    void commitScope();
    void rollbackScope() noexcept;
    void dropUnused() noexcept;

    std::unique_ptr<sqlite::Connection> m_connection;
    QString m_folder;
    std::vector<Schema> m_schemas;
    std::vector<Table*> m_tables;
    std::vector<Scope> m_scopes;
    std::vector<QByteArray> m_claimed; // schemas locked for writing in the transaction
};

// A change that commits as a whole across every file of the database, or
// not at all. Each file takes its write lock before it is first read in the
// transaction, waiting for another copy of the program to finish as BEGIN
// IMMEDIATE would; the files not touched stay out of it, so a change to one
// file commits without a super-journal. A scope opened inside another is a
// savepoint. Leaving the scope without commit() rolls back, and every
// table of the database is put back as it was when the scope began (state,
// record, pending edit, index, filter), its bound controls told.
class Transaction {
public:
    explicit Transaction(Database& database);
    // On the database the table is open on.
    explicit Transaction(Table& table);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    DatabaseError failed(const sqlite::Failure& failure) const;

    Database& m_database;
    const Table* m_table = nullptr; // named by the messages, when given
    size_t m_depth = 0;
    bool m_done = false;
};

} // namespace dataset
