/*
 * Exercises the archive library: choosing files by mask, cutting stored names down to bare ones,
 * writing a ZIP file with progress reports and reading it back. The failure tests write a good
 * archive, hash it, provoke an error, then compare the hash and the folder listing. Entries are
 * also read through libzip directly, so the writer isn't judged by its own reader alone. Tests
 * that touch the disk make their own temporary folders and share nothing.
 */
#include <archive/ArchiveError.h>
#include <archive/FileMasks.h>
#include <archive/ZipArchive.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <cerrno>
#include <stdexcept>

#include <sys/mount.h>

using namespace archive;

namespace {

// Matching ignores case. The star after xg also stands for nothing, so Livro.xg is taken, while yg
// has no star and Livro.yg0 is not.
const QStringList backupMasks{"*.db", "*.px", "*.xg*", "*.yg", "*.val"};

// A failed check in here marks the test as failed but returns only from this helper; the calling
// test runs on.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

// A file that can't be opened gives the same empty array as an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The plain files of a folder, sorted by their bytes.
QStringList namesIn(const QString& folder)
{
    // Hidden files are listed so that leftovers starting with a dot show up too. QDir's own
    // sorting is off; the sort below puts capitals first, so BACKUP.ZIP comes before a.db.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    names.sort();
    return names;
}

QByteArray hashOf(const QString& path)
{
    return QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256);
}

// The same arguments give the same bytes. The offsets start 0, 1, 4, 9 and repeat every 91 bytes,
// so the data compresses well; sums above the range of char simply wrap.
QByteArray sample(int kilobytes, char seed)
{
    QByteArray data;
    for (int i = 0; i < kilobytes * 1024; ++i)
        data.append(static_cast<char>(seed + (i % 7) * (i % 13)));
    return data;
}

// The archive's entries as libzip itself reads them: name and compression method.
QList<QPair<QString, int>> entriesOf(const QString& path)
{
    // Stays empty if libzip can't open the file, so a comparison with expected entries then fails.
    QList<QPair<QString, int>> entries;
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // The name belongs to the open archive and is copied before the archive is discarded.
        entries.append({QString::fromUtf8(stat.name), int(stat.comp_method)});
    }
    // Closes the archive without writing anything.
    zip_discard(archive);
    return entries;
}

} // namespace

class ArchiveTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void masks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("lower db") << "Biblioteca.db" << true;
        QTest::newRow("upper DB") << "Cliente.DB" << true;
        QTest::newRow("mixed Db") << "Autor.Db" << true;
        QTest::newRow("px") << "Livro.PX" << true;
        QTest::newRow("xg0") << "Livro.XG0" << true;
        QTest::newRow("xg alone") << "Livro.xg" << true;
        QTest::newRow("xgn") << "Livro.xgn" << true;
        QTest::newRow("yg") << "Livro.YG" << true;
        QTest::newRow("yg0 not taken") << "Livro.yg0" << false;
        QTest::newRow("val") << "Livro.VAL" << true;
        // A mask must cover the whole name: text after the extension rules it out.
        QTest::newRow("journal not taken") << "Livro.DB-journal" << false;
        QTest::newRow("dbx not taken") << "Livro.dbx" << false;
        QTest::newRow("no dot") << "db" << false;
        QTest::newRow("zip not taken") << "BACKUP.ZIP" << false;
        QTest::newRow("accented name") << "Ação.db" << true;
    }

    void masks()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        QCOMPARE(FileMasks(backupMasks).matches(name), taken);
    }

    void filesInTakesNoSubFolder()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("Livro.DB"), "a");
        writeFile(dir.filePath("autor.db"), "b");
        writeFile(dir.filePath("notas.txt"), "c");
        QVERIFY(QDir(dir.path()).mkdir("velho.db"));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        writeFile(dir.filePath("sub/Cliente.DB"), "d");
        // velho.db fits a mask but is a folder, and sub/Cliente.DB lies one level down, so neither
        // appears. Livro.DB comes first because capitals sort before small letters.
        QCOMPARE(FileMasks(backupMasks).filesIn(dir.path()), (QStringList{"Livro.DB", "autor.db"}));
    }

    void bareNames_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("bare");
        QTest::newRow("bare") << "Livro.DB" << "Livro.DB";
        QTest::newRow("folder") << "dados/Livro.DB" << "Livro.DB";
        // Both kinds of slash separate folders, whichever system made the archive.
        QTest::newRow("backslashes") << "C:\\DADOS\\Autor.db" << "Autor.db";
        QTest::newRow("mixed") << "a\\b/c\\Estilo.db" << "Estilo.db";
        // Only the last part is kept, so a stored path can't lead out of the target folder.
        QTest::newRow("climbing") << "../../etc/Cliente.DB" << "Cliente.DB";
        QTest::newRow("folder only") << "dados/" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("dot") << "." << "";
        // A last part of one or two dots names a folder, not a file, and gives an empty name.
        QTest::newRow("dot dot") << "x/.." << "";
        // The length 6 is needed: without it the text would end at the zero character and be just
        // "a".
        QTest::newRow("nul") << QString::fromUtf8("a\0b.db", 6) << "";
    }

    void bareNames()
    {
        QFETCH(QString, stored);
        QFETCH(QString, bare);
        QCOMPARE(bareMemberName(stored), bare);
    }

    void writesAndReadsBack()
    {
        QTemporaryDir source;
        // Kept apart from the sources, so that its listing shows only what the write left behind.
        QTemporaryDir drive;
        const QByteArray livro = sample(300, 'a');
        const QByteArray autor = sample(2, 'b');
        writeFile(source.filePath("Livro.DB"), livro);
        writeFile(source.filePath("Autor.db"), autor);
        writeFile(source.filePath("vazio.val"), {});
        const QString path = drive.filePath("BACKUP.ZIP");

        QStringList events;
        const int written = writeArchive(path,
                                         {{"Livro.DB", source.filePath("Livro.DB")},
                                          {"Autor.db", source.filePath("Autor.db")},
                                          {"vazio.val", source.filePath("vazio.val")}},
                                         [&events](Progress kind, const QString& name, qint64 size) {
                                             // Runs of progress calls are folded into one event,
                                             // as their number is not part of the contract. The
                                             // empty file goes straight from its start to the end,
                                             // without progress.
                                             if (kind == Progress::FileStarted)
                                                 events.append(QStringLiteral("start %1 %2").arg(name).arg(size));
                                             else if (kind == Progress::BatchEnded)
                                                 events.append("end");
                                             else if (events.isEmpty() || events.last() != "progress")
                                                 events.append("progress");
                                         });
        QCOMPARE(written, 3);
        // 300 KiB are 307200 bytes and 2 KiB are 2048: the size reported at the start is the
        // uncompressed one.
        QCOMPARE(events, (QStringList{"start Livro.DB 307200", "progress", "start Autor.db 2048", "progress",
                                      "start vazio.val 0", "end"}));
        QCOMPARE(entriesOf(path), (QList<QPair<QString, int>>{
                                      {"Livro.DB", ZIP_CM_DEFLATE}, {"Autor.db", ZIP_CM_DEFLATE}, {"vazio.val", ZIP_CM_DEFLATE}}));
        // Nothing of the write is left beside the archive.
        QCOMPARE(namesIn(drive.path()), QStringList{"BACKUP.ZIP"});

        const ZipReader reader(path);
        QCOMPARE(reader.entryCount(), 3);
        QCOMPARE(reader.storedName(0), "Livro.DB");
        reader.extract(0, source.filePath("copia"));
        QCOMPARE(readFile(source.filePath("copia")), livro);
        // The target still holds the first entry's 307200 bytes. Extracting an empty entry must
        // replace them all.
        reader.extract(2, source.filePath("copia"));
        QCOMPARE(readFile(source.filePath("copia")), QByteArray());
    }

    // Each write makes a fresh archive: an old damaged one doesn't block it,
    // and entries of an older archive don't survive.
    void replacesAnOlderArchive()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.db"), "novo");
        // Begins with the signature of a real ZIP entry, so the first bytes alone don't give the
        // damage away.
        writeFile(dir.filePath("BACKUP.ZIP"), "PK\x03\x04 not really an archive");
        QCOMPARE(writeArchive(dir.filePath("BACKUP.ZIP"), {{"a.db", dir.filePath("a.db")}}, {}), 1);
        QCOMPARE(entriesOf(dir.filePath("BACKUP.ZIP")).size(), 1);
    }

    void removesLeftoversOfAnEarlierWrite()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.db"), "x");
        writeFile(dir.filePath("BACKUP.ZIP.novo"), "cut off");
        writeFile(dir.filePath("BACKUP.ZIP.novo.Ab12Cd"), "cut off");
        // Shares the leftovers' beginning but has neither the exact name nor a dot after it, so it
        // must survive.
        writeFile(dir.filePath("BACKUP.ZIP.novos"), "someone else's");
        writeArchive(dir.filePath("BACKUP.ZIP"), {{"a.db", dir.filePath("a.db")}}, {});
        QCOMPARE(namesIn(dir.path()), (QStringList{"BACKUP.ZIP", "BACKUP.ZIP.novos", "a.db"}));
    }

    void failuresLeaveTheOldArchiveWhole_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("systemError");
        // An empty folder column means the write goes to the existing archive; otherwise it names
        // a folder that doesn't exist.
        QTest::newRow("missing folder") << "sem-disco" << "a.db" << ENOENT;
        QTest::newRow("unreadable source") << "" << "sumiu.db" << ENOENT;
    }

    void failuresLeaveTheOldArchiveWhole()
    {
        QFETCH(QString, folder);
        QFETCH(QString, source);
        QFETCH(int, systemError);
        QTemporaryDir dir;
        writeFile(dir.filePath("a.db"), sample(20, 'q'));
        writeArchive(dir.filePath("BACKUP.ZIP"), {{"a.db", dir.filePath("a.db")}}, {});
        const QByteArray before = hashOf(dir.filePath("BACKUP.ZIP"));

        const QString path = folder.isEmpty() ? dir.filePath("BACKUP.ZIP") : dir.filePath(folder + "/BACKUP.ZIP");
        try {
            // The first source is readable, so in the second row the fault lies in a later entry
            // than the first.
            writeArchive(path, {{"a.db", dir.filePath("a.db")}, {"b.db", dir.filePath(source)}}, {});
            QFAIL("the write did not fail");
        } catch (const ArchiveError& error) {
            // The error names the file at fault: the source that can't be read, or the archive
            // that can't be created.
            QCOMPARE(error.path(), folder.isEmpty() ? dir.filePath(source) : path);
            QCOMPARE(error.systemError(), systemError);
        }
        if (folder.isEmpty()) {
            QCOMPARE(hashOf(dir.filePath("BACKUP.ZIP")), before);
            QCOMPARE(namesIn(dir.path()), (QStringList{"BACKUP.ZIP", "a.db"}));
        }
    }

    // An error of the progress handler comes back to the caller, not through
    // libzip, and the old archive stays.
    void handlerErrorReachesTheCaller()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.db"), sample(20, 'h'));
        writeArchive(dir.filePath("BACKUP.ZIP"), {{"a.db", dir.filePath("a.db")}}, {});
        const QByteArray before = hashOf(dir.filePath("BACKUP.ZIP"));
        // The handler throws on its first call. The exception must arrive with its own type, not
        // turned into an ArchiveError.
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 writeArchive(dir.filePath("BACKUP.ZIP"), {{"a.db", dir.filePath("a.db")}},
                                              [](Progress, const QString&, qint64) { throw std::logic_error("stop"); }));
        QCOMPARE(hashOf(dir.filePath("BACKUP.ZIP")), before);
        QCOMPARE(namesIn(dir.path()), (QStringList{"BACKUP.ZIP", "a.db"}));
    }

    void fullDiskLeavesTheOldArchiveWhole()
    {
        QTemporaryDir mountPoint;
        // Mounting needs privileges that an ordinary user lacks, so the test is skipped without
        // them.
        if (::mount("tomaril-test", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a small tmpfs is not allowed here");
        // Declared after mountPoint and so run before its destructor, which couldn't remove a
        // folder that is still mounted.
        const auto unmount = qScopeGuard([&] { ::umount(QFile::encodeName(mountPoint.path()).constData()); });
        QTemporaryDir source;
        writeFile(source.filePath("pequeno.db"), "pouco");
        const QString path = mountPoint.filePath("BACKUP.ZIP");
        // Small enough for the 64 KiB disk, so there is an old archive to protect.
        writeArchive(path, {{"pequeno.db", source.filePath("pequeno.db")}}, {});
        const QByteArray before = hashOf(path);

        // Random bytes don't compress: this can't fit in 64 KiB.
        QFile random("/dev/urandom");
        QVERIFY(random.open(QIODevice::ReadOnly));
        // The source lies outside the small disk; its 200 KiB would otherwise fill that disk
        // before the write began.
        writeFile(source.filePath("grande.db"), random.read(200 * 1024));
        try {
            writeArchive(path, {{"grande.db", source.filePath("grande.db")}}, {});
            QFAIL("the write did not fail");
        } catch (const ArchiveError& error) {
            QCOMPARE(error.systemError(), ENOSPC);
        }
        QCOMPARE(hashOf(path), before);
        // The unfinished file must be gone too, or it would go on occupying the full disk.
        QCOMPARE(namesIn(mountPoint.path()), QStringList{"BACKUP.ZIP"});
    }

    void damagedArchivesAreRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("not an archive") << "garbage";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("missing") << "missing";
    }

    void damagedArchivesAreRefused()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        writeFile(dir.filePath("a.db"), sample(50, 'z'));
        const QString path = dir.filePath("BACKUP.ZIP");
        writeArchive(path, {{"a.db", dir.filePath("a.db")}}, {});
        if (damage == "garbage")
            writeFile(path, sample(10, 'g'));
        else if (damage == "truncated")
            writeFile(path, readFile(path).left(readFile(path).size() / 2));
        else
            QFile::remove(path);
        // The constructor itself must refuse, before an entry is asked for. A ZIP file keeps its
        // directory at the end, so the half that is left has lost it.
        QVERIFY_THROWS_EXCEPTION(ArchiveError, ZipReader{path});
    }

    // A member whose data no longer matches its checksum is refused, not
    // written out as if it were whole.
    void corruptedMemberIsRefused()
    {
        QTemporaryDir dir;
        const QByteArray data = sample(40, 'c');
        writeFile(dir.filePath("a.db"), data);
        const QString path = dir.filePath("BACKUP.ZIP");
        writeArchive(path, {{"a.db", dir.filePath("a.db")}}, {});
        QByteArray bytes = readFile(path);
        // A ZIP entry starts with 30 fixed bytes and its name, here the 4 of a.db, so the data
        // begins at 34 and byte 234 is changed.
        const qsizetype middle = 30 + 4 + 200; // inside the compressed data
        bytes[middle] = static_cast<char>(bytes[middle] ^ 0x5a);
        writeFile(path, bytes);

        // Opening still works because the directory at the end is untouched; the damage shows only
        // when the data is unpacked.
        const ZipReader reader(path);
        QVERIFY_THROWS_EXCEPTION(ArchiveError, reader.extract(0, dir.filePath("saida")));
    }
};

// Runs without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(ArchiveTest)
#include "tst_archive.moc"
