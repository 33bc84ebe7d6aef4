/*
 * Checks how help::locate picks a file from an ordered list of folders and how
 * help::searchDirectories builds such a list for a program name. The first tests hand locate
 * temporary folders of their own; the later ones give it the result of searchDirectories and look
 * beside the executable, in ../share, or under XDG_DATA_DIRS. That variable is set for the whole
 * process, so a test added after the one that sets it runs with the changed value.
 */
#include <TestApplication.h>

#include <help/HelpFiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class HelpFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void locatesInTheFirstFolderThatHoldsIt_data();
    void locatesInTheFirstFolderThatHoldsIt();
    void aFolderOfThatNameIsNoHelpFile();
    void searchesBesideTheExecutableFirst();
    void findsTheProgramsHelpFileBesideTheExecutable();
    void findsAHelpFileInTheInstalledDataFolder();
    void findsAHelpFileInTheSystemsDataFolders();

private:
    static void write(const QString& path);
};

// QVERIFY returns from this helper only: a failed open is recorded, but the calling test carries
// on. The QFile destructor closes the file, so its content is on disk when the helper returns.
void HelpFilesTest::write(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body>ajuda</body></html>");
}

void HelpFilesTest::locatesInTheFirstFolderThatHoldsIt_data()
{
    // Which of the folders "um", "dois" hold the file, and where it is found.
    QTest::addColumn<QStringList>("holding");
    QTest::addColumn<QString>("found");
    QTest::newRow("first") << QStringList{QStringLiteral("um")} << QStringLiteral("um");
    QTest::newRow("second") << QStringList{QStringLiteral("dois")} << QStringLiteral("dois");
    QTest::newRow("both, first wins") << QStringList{QStringLiteral("um"), QStringLiteral("dois")} << QStringLiteral("um");
    // An empty "found" means the file is nowhere; the test then expects an empty path instead of
    // joining the name to a folder.
    QTest::newRow("none") << QStringList{} << QString();
}

void HelpFilesTest::locatesInTheFirstFolderThatHoldsIt()
{
    QFETCH(QStringList, holding);
    QFETCH(QString, found);
    QTemporaryDir root;
    const QDir dir(root.path());
    // Both folders exist for every data row, so only the presence of the file decides the result.
    QVERIFY(dir.mkdir(QStringLiteral("um")) && dir.mkdir(QStringLiteral("dois")));
    for (const QString& folder : holding)
        write(dir.filePath(folder + QStringLiteral("/guia.hlp")));

    const QStringList folders{dir.filePath(QStringLiteral("um")), dir.filePath(QStringLiteral("dois"))};
    const QString expected = found.isEmpty() ? QString() : dir.filePath(found + QStringLiteral("/guia.hlp"));
    QCOMPARE(help::locate(QStringLiteral("guia.hlp"), folders), expected);
}

void HelpFilesTest::aFolderOfThatNameIsNoHelpFile()
{
    QTemporaryDir root;
    const QDir dir(root.path());
    // The first folder holds a directory called guia.hlp. A mere check for existence would stop
    // there; locate has to go on to the regular file in "dois".
    QVERIFY(dir.mkpath(QStringLiteral("um/guia.hlp")) && dir.mkdir(QStringLiteral("dois")));
    write(dir.filePath(QStringLiteral("dois/guia.hlp")));

    const QStringList folders{dir.filePath(QStringLiteral("um")), dir.filePath(QStringLiteral("dois"))};
    QCOMPARE(help::locate(QStringLiteral("guia.hlp"), folders), dir.filePath(QStringLiteral("dois/guia.hlp")));
}

void HelpFilesTest::searchesBesideTheExecutableFirst()
{
    const QStringList folders = help::searchDirectories(QStringLiteral("programa"));
    const QDir executableDir(QCoreApplication::applicationDirPath());
    QVERIFY(folders.size() >= 2);
    QCOMPARE(folders.at(0), executableDir.absolutePath());
    // cleanPath folds the "..": for an executable in /opt/x/bin the entry is
    // /opt/x/share/programa.
    QCOMPARE(folders.at(1), QDir::cleanPath(executableDir.absoluteFilePath(QStringLiteral("../share/programa"))));
    QStringList distinct = folders;
    // removeDuplicates returns how many entries it took out, so 0 means no folder is listed twice.
    QCOMPARE(distinct.removeDuplicates(), 0);
}

void HelpFilesTest::findsTheProgramsHelpFileBesideTheExecutable()
{
    // The build copies the program's help file beside this test, as beside the program.
    const QString found = help::locate(QStringLiteral("tomaril.hlp"), help::searchDirectories(QStringLiteral("tomaril")));
    QCOMPARE(found, QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("tomaril.hlp")));
}

void HelpFilesTest::findsAHelpFileInTheInstalledDataFolder()
{
    // An installation keeps its data in <prefix>/share/<name> beside <prefix>/bin.
    const QString folderName = QStringLiteral("tst-help-%1").arg(QCoreApplication::applicationPid());
    QDir share(QCoreApplication::applicationDirPath() + QStringLiteral("/../share"));
    QVERIFY(share.mkpath(folderName));
    const QString helpFile = QDir::cleanPath(share.absoluteFilePath(folderName + QStringLiteral("/guia.hlp")));
    write(helpFile);

    const QString found = help::locate(QStringLiteral("guia.hlp"), help::searchDirectories(folderName));
    // Clean up before comparing, because a failing QCOMPARE leaves the function at once and the
    // files would stay behind.
    QFile::remove(helpFile);
    share.rmdir(folderName);
    // rmdir removes only an empty folder, so a share folder with other content survives.
    share.rmdir(share.absolutePath());
    QCOMPARE(found, helpFile);
}

void HelpFilesTest::findsAHelpFileInTheSystemsDataFolders()
{
    QTemporaryDir dataDir;
    // This has to come before searchDirectories is called, and the file must lie in a subfolder
    // named like the program.
    qputenv("XDG_DATA_DIRS", dataDir.path().toLocal8Bit());
    QVERIFY(QDir(dataDir.path()).mkdir(QStringLiteral("programa")));
    const QString helpFile = dataDir.filePath(QStringLiteral("programa/guia.hlp"));
    write(helpFile);

    QCOMPARE(help::locate(QStringLiteral("guia.hlp"), help::searchDirectories(QStringLiteral("programa"))), helpFile);
    QCOMPARE(help::locate(QStringLiteral("outro.hlp"), help::searchDirectories(QStringLiteral("programa"))), QString());
}

TOMARIL_TEST_MAIN(HelpFilesTest)
#include "tst_help_files.moc"
