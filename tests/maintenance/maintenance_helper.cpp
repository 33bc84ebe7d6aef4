// The backup and the restore of the kill tests, one process each, through
// their dialogs as a librarian runs them (every question answered OK):
//
//   maintenance_helper backup FOLDER     backs FOLDER up to drive A:
//   maintenance_helper restore FOLDER    restores FOLDER from drive A:
//   maintenance_helper check FOLDER      every table opens and is sound
//
// Drive A: is the folder that tomaril.INI under $XDG_CONFIG_HOME names.
// Prints the notice the dialog showed; exits 2 on an error, and check exits
// 1 with what it found wrong.

#include <BoxAnswerer.h>
#include <TestApplication.h>

#include <data/DataModuloForm.h>
#include <data/TableDefinitions.h>
#include <dataset/Collation.h>
#include <maintenance/Backup.h>
#include <maintenance/Restore.h>

#include <QDir>
#include <QPushButton>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

QString integrityOf(const QString& path)
{
    sqlite3* db = nullptr;
    QString result = QStringLiteral("cannot open");
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        dataset::registerFoldCollation(db);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

int run(const QString& command, const QString& folder)
{
    if (!QDir::setCurrent(folder))
        return 2;
    testsupport::BoxAnswerer boxes;
    const auto module = std::make_unique<TDataModulo>();
    DataModulo = module.get();
    QStringList errors = testsupport::TestApplication::instance().takeErrors();
    if (command == QLatin1String("check")) {
        QStringList found = errors;
        for (const tables::TableDefinition& table : tables::mainTables()) {
            const QString integrity = integrityOf(QDir(folder).filePath(table.fileName));
            if (integrity != QLatin1String("ok"))
                found << table.fileName + QStringLiteral(": ") + integrity;
        }
        for (const QString& problem : found)
            std::printf("%s\n", qPrintable(problem));
        return found.isEmpty() ? 0 : 1;
    }
    std::unique_ptr<DriveDialog> dialog;
    if (command == QLatin1String("backup"))
        dialog = std::make_unique<TBackupForm>();
    else if (command == QLatin1String("restore"))
        dialog = std::make_unique<TRestoreForm>();
    else
        return 2;
    for (int i = 0; i < 3; ++i)
        boxes.ok();
    dialog->BitBtn1->click();
    const auto seen = boxes.takeSeen();
    if (!seen.isEmpty())
        std::printf("%s\n", qPrintable(seen.last().text));
    errors << testsupport::TestApplication::instance().takeErrors();
    for (const QString& error : errors)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    DataModulo = nullptr;
    return errors.isEmpty() ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::TestApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: maintenance_helper backup|restore|check FOLDER\n");
        return 2;
    }
    return run(args[1], QDir(args[2]).absolutePath());
}
