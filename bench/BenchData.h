#pragma once

// What the benches share for making their tables with SQLite itself: the
// words the generated books are made of, a prepared statement, and the
// reading of their --rows list.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchdata {

inline const char* const words[] = {"Amor", "Casa", "Rio", "Sertão", "Noite", "Mar", "Vida", "Tempo", "Cidade",
                                    "Memória", "Sombra", "Vento", "Água", "Terra", "Pedra", "Luz", "Caminho",
                                    "Estrela", "Fogo", "Jardim"};
inline const char* const authors[] = {"Machado de Assis", "Clarice Lispector", "Jorge Amado", "Graciliano Ramos",
                                      "Cecília Meireles", "Érico Veríssimo", "Rachel de Queiroz", "José de Alencar"};
inline const char* const styles[] = {"Romance", "Poesia", "Conto", "Crônica", "Ensaio", "Teatro"};

// Three words and a number, such as "Noite Mar Luz 417".
inline QByteArray titleFor(std::mt19937& random)
{
    QByteArray title;
    for (int i = 0; i < 3; ++i)
        title += QByteArray(words[random() % std::size(words)]) + ' ';
    return title + QByteArray::number(int(random() % 1000));
}

// Two words, the start of many titles: what a person types to search.
inline QByteArray probeFor(std::mt19937& random)
{
    return QByteArray(words[random() % std::size(words)]) + ' ' + words[random() % std::size(words)];
}

// The sizes of a comma-separated list such as "100000,1000000".
inline std::vector<int> sizesOf(const QString& list)
{
    std::vector<int> sizes;
    for (const QString& size : list.split(u','))
        sizes.push_back(size.toInt());
    return sizes;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql, unsigned prepareFlags = 0)
    {
        if (sqlite3_prepare_v3(db, sql, -1, prepareFlags, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in " + sql);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void text(int i, const QByteArray& value) const
    {
        sqlite3_bind_text(m_statement, i, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    void integer(int i, sqlite3_int64 value) const { sqlite3_bind_int64(m_statement, i, value); }
    bool step() const { return sqlite3_step(m_statement) == SQLITE_ROW; }
    void reset() const { sqlite3_reset(m_statement); }
    QString column(int i) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, i)),
                                 sqlite3_column_bytes(m_statement, i));
    }

    sqlite3_stmt* handle() const { return m_statement; }

    // Runs a statement that returns no rows, and readies it for the next.
    void run() const
    {
        if (sqlite3_step(m_statement) != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(sqlite3_db_handle(m_statement));
            sqlite3_reset(m_statement);
            throw std::runtime_error(message);
        }
        sqlite3_reset(m_statement);
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace benchdata
