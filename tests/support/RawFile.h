/*
 * A small wrapper runs SQL straight on one table file through its own connection, turns SQLite
 * errors into exceptions and returns rows as text. Two helpers use the file from outside: one
 * digests its bytes, the other opens it through the wrapper and lists what is stored.
 */
#pragma once

// SQLite itself on a table file, for tests that make files as another tool
// would, or look at them without the engine.

#include <dataset/Collation.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace rawfile {

class Raw {
public:
    explicit Raw(const QString& path)
    {
        // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.toStdString());
        // Collations belong to a connection, and SQLite fails a statement that needs one this
        // connection lacks.
        dataset::registerFoldCollation(m_db);
    }
    ~Raw() { sqlite3_close(m_db); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    void exec(const QByteArray& sql) const
    {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            // Copied before sqlite3_free releases SQLite's own text.
            const std::string text = message ? message : "error";
            sqlite3_free(message);
            throw std::runtime_error(text + " in " + sql.toStdString());
        }
    }

    // Every row of a query, its columns joined by '|' ("NULL" for NULL), as text.
    QStringList rows(const QByteArray& sql) const
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in " + sql.toStdString());
        QStringList result;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                columns << (sqlite3_column_type(statement, i) == SQLITE_NULL
                                ? QStringLiteral("NULL")
                                : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
            result << columns.join(u'|');
        }
        sqlite3_finalize(statement);
        // The loop also ends on an error, so only SQLITE_DONE means that the rows are complete.
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in " + sql.toStdString());
        return result;
    }

    // Still owned by this object, so not to be closed by the caller.
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// Gives an empty array when the file cannot be opened, unlike an empty file, whose SHA-256 has 32
// bytes.
inline QByteArray hash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Every row of a table file, each column with its storage class, by rowid.
inline QStringList storedRows(const QString& path, const QString& table)
{
    Raw raw(path);
    const QStringList names = raw.rows("SELECT name FROM pragma_table_info('" + table.toUtf8() + "')");
    // Row 1 holding the integer 5 and a NULL comes out as "1|integer:5|null:NULL".
    QByteArray columns = "rowid";
    for (const QString& name : names)
        columns += ", typeof(\"" + name.toUtf8() + "\") || ':' || quote(\"" + name.toUtf8() + "\")";
    return raw.rows("SELECT " + columns + " FROM \"" + table.toUtf8() + "\" ORDER BY rowid");
}

} // namespace rawfile
