// The loans and returns of the crash tests, one process each, through the
// data module as the windows make them:
//
//   circulation_helper make FOLDER BOOKS BORROWERS   a fresh six-file folder
//   circulation_helper lend FOLDER [COUNT [SEED]]    lends COUNT books (default 1)
//   circulation_helper return FOLDER [COUNT [SEED]]  returns COUNT loans (default 1)
//   circulation_helper loop FOLDER SEED [--lend-only] lends and returns until killed
//   circulation_helper check FOLDER [--lend-only]    the consistency of a folder
//
// check opens every file as the program would (rolling back what a crash
// left), runs PRAGMA integrity_check on it, and requires that every stored
// loan's book is marked lent, no book is marked without a loan, no book has
// two loans and, in a folder that only ever saw loans, that each book's and
// borrower's counter equals its number of loans. It prints what it finds
// wrong and exits 1 then, else the number of stored loans; every command
// exits 2 on an error.

#include "Circulation.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>
#include <memory>

namespace {

QString arg(const QStringList& args, int i, const QString& fallback = {})
{
    return i < args.size() ? args[i] : fallback;
}

// The data module reads its folder from the current directory.
std::unique_ptr<TDataModulo> openModule(const QString& folder)
{
    if (!QDir::setCurrent(folder))
        throw std::runtime_error("no folder " + folder.toStdString());
    return std::make_unique<TDataModulo>();
}

QStringList problems(const QString& folder, bool lendOnly)
{
    const QDir dir(folder);
    QStringList found;
    for (const tables::TableDefinition& table : tables::mainTables()) {
        rawfile::Raw file(dir.filePath(table.fileName));
        const QStringList integrity = file.rows("PRAGMA integrity_check");
        if (integrity != QStringList{QStringLiteral("ok")})
            found << table.fileName + QStringLiteral(": ") + integrity.join(u' ');
    }
    rawfile::Raw loans(dir.filePath(QStringLiteral("Retirada.DB")));
    loans.exec("ATTACH " + QByteArray("'") + dir.filePath(QStringLiteral("Livro.DB")).toUtf8() + "' AS books");
    loans.exec("ATTACH " + QByteArray("'") + dir.filePath(QStringLiteral("Cliente.DB")).toUtf8() + "' AS borrowers");
    const auto report = [&](const char* what, const QByteArray& sql) {
        const QStringList rows = loans.rows(sql);
        if (!rows.isEmpty())
            found << QString::fromUtf8(what) + QStringLiteral(": ") + rows.join(u',');
    };
    report("loan of a book not marked",
        "SELECT Clivro FROM main.Retirada r WHERE NOT EXISTS (SELECT 1 FROM books.Livro b "
        "WHERE b.Codigo = CAST(r.Clivro AS INTEGER) AND b.Retirada = 1)");
    report("book marked without a loan",
        "SELECT Codigo FROM books.Livro b WHERE b.Retirada = 1 AND NOT EXISTS (SELECT 1 FROM main.Retirada r "
        "WHERE CAST(r.Clivro AS INTEGER) = b.Codigo)");
    report("book with two loans", "SELECT Clivro FROM main.Retirada GROUP BY Clivro HAVING count(*) > 1");
    if (lendOnly) {
        report("book counter unlike its loans",
            "SELECT Codigo FROM books.Livro b WHERE coalesce(b.Contador, 0) <> (SELECT count(*) FROM main.Retirada r "
            "WHERE CAST(r.Clivro AS INTEGER) = b.Codigo)");
        report("borrower counter unlike its loans",
            "SELECT Ccodigo FROM borrowers.Cliente c WHERE coalesce(c.Contador, 0) <> (SELECT count(*) FROM "
            "main.Retirada r WHERE CAST(r.CCliente AS INTEGER) = c.Ccodigo)");
    }
    return found;
}

int run(const QStringList& args)
{
    const QString command = arg(args, 1);
    const QString folder = QDir(arg(args, 2)).absolutePath();
    const bool lendOnly = args.contains(QStringLiteral("--lend-only"));
    if (command == QLatin1String("make")) {
        circulation::makeFolder(folder, arg(args, 3, QStringLiteral("100")).toInt(),
            arg(args, 4, QStringLiteral("100")).toInt());
        return 0;
    }
    if (command == QLatin1String("check")) {
        const QStringList found = problems(folder, lendOnly);
        for (const QString& problem : found)
            std::printf("%s\n", qPrintable(problem));
        if (!found.isEmpty())
            return 1;
        const rawfile::Raw loans(QDir(folder).filePath(QStringLiteral("Retirada.DB")));
        std::printf("%lld loans\n", static_cast<long long>(loans.rows("SELECT Clivro FROM Retirada").size()));
        return 0;
    }
    if (command == QLatin1String("lend") || command == QLatin1String("return")) {
        const auto module = openModule(folder);
        std::mt19937 random(arg(args, 4, QStringLiteral("1")).toUInt());
        const int count = arg(args, 3, QStringLiteral("1")).toInt();
        for (int i = 0; i < count; ++i) {
            const bool done = command == QLatin1String("lend") ? circulation::lendOne(*module, random)
                                                               : circulation::returnOne(*module, random);
            if (!done)
                throw std::runtime_error("nothing left to " + command.toStdString());
        }
        return 0;
    }
    if (command == QLatin1String("loop")) {
        const auto module = openModule(folder);
        std::mt19937 random(arg(args, 3, QStringLiteral("1")).toUInt());
        for (;;) {
            if (lendOnly || random() % 2 == 0) {
                if (!circulation::lendOne(*module, random) && lendOnly)
                    return 0;
            } else {
                circulation::returnOne(*module, random);
            }
        }
    }
    std::fprintf(stderr, "usage: see the head of circulation_helper.cpp\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    try {
        return run(QCoreApplication::arguments());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
