/*
 * Runs the backup window against a fixture that holds the program's tables in a data folder and
 * two other folders as drives A and B. The message boxes appear while the click on BitBtn1 is
 * still being handled, so a test queues its answers on `boxes` beforehand and looks at the outcome
 * after the click has returned. The outcome is read from several sides: the archive through
 * libzip, the box texts, the tables that are open and the state of the form.
 */
#include "MaintenanceFixture.h"

#include <maintenance/Backup.h>

#include <archive/ZipArchive.h>

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <zip.h>

#include <sys/mount.h>

using maintenance::Fixture;

namespace {

// The archive's entries as libzip reads them, "name method" each, sorted.
QStringList entriesOf(const QString& path)
{
    QStringList entries;
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    // An archive that can't be opened gives a one-line list, so the caller's comparison fails with
    // a readable text instead of going on with a null handle.
    if (!archive)
        return {QStringLiteral("no archive")};
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // The method is part of the text so that one comparison checks both: an entry Autor.db
        // stored without compression reads "Autor.db other" and doesn't match "Autor.db deflate".
        entries << QStringLiteral("%1 %2").arg(QString::fromUtf8(stat.name)).arg(stat.comp_method == ZIP_CM_DEFLATE ? "deflate" : "other");
    }
    // Discarding frees the handle without writing anything back, which is enough for an archive
    // that is only read.
    zip_discard(archive);
    entries.sort();
    return entries;
}

// Kept in the order in which entriesOf sorts, because most tests compare against it without
// sorting again.
const QStringList sixTables{"Autor.db deflate",    "Biblioteca.db deflate", "Cliente.DB deflate",
                            "Estilo.db deflate",   "Livro.DB deflate",      "Retirada.DB deflate"};

// A folder mounted as a small tmpfs for as long as it lives; `ok` says
// whether mounting was allowed.
struct SmallDrive {
    // The destructor's body runs before this member is destroyed, so the tmpfs is unmounted before
    // the folder under it is removed. A folder that is still a mount point can't be deleted.
    QTemporaryDir mountPoint;
    bool ok = false;
    explicit SmallDrive(const char* options, unsigned long flags = 0)
    {
        // The options go to tmpfs as they are, "size=8k" for example, while the flags are those of
        // mount itself, such as MS_RDONLY. If the mount is refused, `ok` stays false and the
        // destructor unmounts nothing.
        ok = ::mount("tomaril-test", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", flags, options) == 0;
    }
    ~SmallDrive()
    {
        if (ok)
            ::umount(QFile::encodeName(mountPoint.path()).constData());
    }
};

} // namespace

class BackupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function, and before each row of one that has data, so
    // no test sees the files or the form of another.
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        m_form = std::make_unique<TBackupForm>();
        m_form->show();
    }

    void cleanup()
    {
        // The form goes before the fixture, the reverse of the order in which they were made.
        m_form.reset();
        m_fixture.reset();
        // Errors still held by the application object are dropped here, or the next test that
        // counts them would count these too.
        testsupport::TestApplication::instance().takeErrors();
    }

    void backsUpTheTableFiles()
    {
        Fixture& f = *m_fixture;
        // Of these three extra files only Livro.XG0 belongs in the archive, which makes the
        // expected count 6 + 1 = 7. The text file and the table in a subfolder must stay out.
        maintenance::writeFile(f.dataFile("Livro.XG0"), "secondary index");
        maintenance::writeFile(f.dataFile("notas.txt"), "not taken");
        QVERIFY(QDir(f.folder.files.directory()).mkpath("velhos"));
        maintenance::writeFile(f.dataFile("velhos/Outro.db"), "not taken either");
        // Left by a backup that was killed.
        QVERIFY(QDir(f.folder.files.directory()).mkpath(".tomaril-backup-AbCdEf"));
        // Notes for each box whether the tables were open when it appeared, so it has to exist
        // before the click.
        maintenance::TablesAtBoxes tables;
        f.boxes.ok().ok();

        m_form->BitBtn1->click();

        // The tables are still open at the question and closed at the count. They open again only
        // after the count has been answered, as the check of openTables below shows.
        QCOMPARE(tables.take(), (QStringList{"Insira o Disquete no Drive e Clique OK. [open]", "Adicionados 7 arquivos [closed]"}));
        QCOMPARE(f.boxes.unexpected(), 0);
        const QString archive = f.driveA.filePath("BACKUP.ZIP");
        QStringList expected = QStringList(sixTables) << "Livro.XG0 deflate";
        // Moves Livro.XG0 from the end to its place between Livro.DB and Retirada.DB, where the
        // sorted list from entriesOf has it.
        expected.sort();
        QCOMPARE(entriesOf(archive), expected);
        QCOMPARE(m_form->Label1->text(), QString());
        QCOMPARE(m_form->Label3->text(), QStringLiteral(" "));
        QVERIFY(m_form->BitBtn1->isEnabled());
        QVERIFY(m_form->BitBtn2->isEnabled());
        QCOMPARE(f.openTables(), Fixture::allTables());
        QCOMPARE(f.module->LivroTtulo.asString(), QStringLiteral("Dom Casmurro"));
        QVERIFY(!QFileInfo::exists(f.dataFile(".tomaril-backup-AbCdEf")));

        // The copies hold what the tables hold.
        QTemporaryDir out;
        // A second look at the same archive, now through the program's own reader. It compares
        // records, where entriesOf sees only names and methods.
        const archive::ZipReader reader(archive);
        for (int i = 0; i < reader.entryCount(); ++i) {
            const QString name = reader.storedName(i);
            // This one holds plain text written above, not a table, so it can't be read as
            // records.
            if (name == "Livro.XG0")
                continue;
            reader.extract(i, out.filePath(name));
            QCOMPARE(datafolder::tableContents(out.path(), name), f.folder.contents(name));
        }
    }

    // The name of the file being archived is visible only during the click, so the texts are
    // collected from the label's paint events by eventFilter.
    void fileLineFollowsTheArchive()
    {
        Fixture& f = *m_fixture;
        QStringList lines;
        m_form->Label3->installEventFilter(this);
        m_lines = &lines;
        f.boxes.ok().ok();
        m_form->BitBtn1->click();
        // Stops the recording before the list is edited, and before it goes out of scope while the
        // label can still be painted.
        m_lines = nullptr;
        lines.removeAll(QString());
        // Keeps the first of equal texts. "Autor.db", " ", "Biblioteca.db", " " becomes
        // "Autor.db", " ", "Biblioteca.db", which is why the expected list has a single blank,
        // right after the first name.
        lines.removeDuplicates();
        QCOMPARE(lines, (QStringList{"Autor.db", " ", "Biblioteca.db", "Cliente.DB", "Estilo.db", "Livro.DB", "Retirada.DB"}));
    }

    // The tables come back with the loan window's filters in force.
    void filtersStayInForce()
    {
        Fixture& f = *m_fixture;
        f.module->Livro.edit();
        // One of the three books is marked as lent, so the filter leaves 2. A count of 3 after the
        // backup would mean that the table came back unfiltered.
        f.module->LivroRetirada.setValue(true);
        f.module->Livro.post();
        const maintenance::LoanWindowFilters filters(*f.module);
        QCOMPARE(f.module->Livro.recordCount(), 2);
        f.boxes.ok().ok();
        m_form->BitBtn1->click();
        QVERIFY(f.module->Livro.filtered() && f.module->Retirada.filtered());
        QCOMPARE(f.module->Livro.recordCount(), 2);
        QCOMPARE(entriesOf(f.driveA.filePath("BACKUP.ZIP")), sixTables);
    }

    void cancelChangesNothing()
    {
        Fixture& f = *m_fixture;
        // The open edit serves as a probe: had the tables been closed and opened again, Cliente
        // would be back in Browse state.
        f.module->Cliente.edit();
        f.module->ClienteNome.setValue(QStringLiteral("Ainda Editando"));
        f.boxes.cancel();

        m_form->BitBtn1->click();

        QCOMPARE(f.texts(), QStringList{"Insira o Disquete no Drive e Clique OK."});
        QVERIFY(!QFile::exists(f.driveA.filePath("BACKUP.ZIP")));
        QCOMPARE(f.openTables(), Fixture::allTables());
        QCOMPARE(f.module->Cliente.state(), dataset::Table::State::Edit);
        QCOMPARE(m_form->Label1->text(), QString());
    }

    void driveBIsKeptBetweenShowings()
    {
        Fixture& f = *m_fixture;
        // The choice is made before the window is closed and shown again, so the backup further
        // down proves that the kept button also decides the drive.
        m_form->RB2->click();
        m_form->close();
        m_form->show();
        QVERIFY(m_form->RB2->isChecked());
        f.boxes.ok().ok();
        m_form->BitBtn1->click();
        QVERIFY(!QFile::exists(f.driveA.filePath("BACKUP.ZIP")));
        QCOMPARE(entriesOf(f.driveB.filePath("BACKUP.ZIP")), sixTables);
    }

    // Unlike a cancelled backup, one that goes ahead loses the edit in progress: the table comes
    // back in Browse state and its file holds the old name.
    void pendingEditIsDropped()
    {
        Fixture& f = *m_fixture;
        const QStringList before = f.folder.contents("Cliente.DB");
        f.module->Cliente.edit();
        f.module->ClienteNome.setValue(QStringLiteral("Nunca Gravado"));
        f.boxes.ok().ok();
        m_form->BitBtn1->click();
        QCOMPARE(f.module->Cliente.state(), dataset::Table::State::Browse);
        QCOMPARE(f.folder.contents("Cliente.DB"), before);
    }

    void takesTheDataDirectoryAfterTheCurrentOneChanged()
    {
        Fixture& f = *m_fixture;
        QTemporaryDir elsewhere;
        // The name ends in .db like the program's own tables, so it would turn up in the archive
        // if the files were looked up in the current directory.
        maintenance::writeFile(elsewhere.filePath("Estranho.db"), "not ours");
        const datafolder::CurrentDirectory moved(elsewhere.path());
        f.boxes.ok().ok();
        m_form->BitBtn1->click();
        QCOMPARE(entriesOf(f.driveA.filePath("BACKUP.ZIP")), sixTables);
    }

    // Each backup is a fresh archive: a damaged one left on the disk neither
    // blocks it nor survives it.
    void damagedOldArchiveIsReplaced()
    {
        Fixture& f = *m_fixture;
        maintenance::writeFile(f.driveA.filePath("BACKUP.ZIP"), "PK\x05\x06 damaged");
        f.boxes.ok().ok();
        m_form->BitBtn1->click();
        QCOMPARE(f.texts().last(), QStringLiteral("Adicionados 6 arquivos"));
        QCOMPARE(entriesOf(f.driveA.filePath("BACKUP.ZIP")), sixTables);
    }

    // No failure is reported as a count: the notice names the archive and the
    // cause, the old archive stays whole, and the window is usable again.
    void failuresSayWhyAndKeepTheOldArchive_data()
    {
        // Each row pairs a kind of drive with the cause that the notice has to give for it.
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("cause");
        QTest::newRow("no disk") << "missing" << "pasta ou arquivo não encontrado (o disco está no drive?)";
        QTest::newRow("full disk") << "full" << "não há espaço no disco";
        QTest::newRow("write-protected disk") << "read-only" << "o disco está protegido contra gravação";
    }

    // The missing drive is a path that is never created; the other two are small tmpfs mounts, one
    // overfilled and one read-only. Where mounting is not allowed those two rows are skipped and
    // the first still runs.
    void failuresSayWhyAndKeepTheOldArchive()
    {
        QFETCH(QString, drive);
        QFETCH(QString, cause);
        Fixture& f = *m_fixture;
        // Declared at this level so that the drive stays mounted until the checks at the end have
        // read it.
        std::unique_ptr<SmallDrive> mounted;
        QString folder = f.driveA.filePath("sem-disco");
        if (drive != "missing") {
            // Random bytes don't compress: the copies can't fit in 8 KiB.
            if (drive == "full") {
                QFile random("/dev/urandom");
                QVERIFY(random.open(QIODevice::ReadOnly));
                maintenance::writeFile(f.dataFile("Livro.VAL"), random.read(64 * 1024));
            }
            mounted = std::make_unique<SmallDrive>("size=8k", drive == "read-only" ? MS_RDONLY : 0);
            if (!mounted->ok)
                QSKIP("mounting a small tmpfs is not allowed here");
            folder = mounted->mountPoint.path();
        }
        f.pointDrives(folder, f.driveB.path());
        const QString archive = QDir(folder).filePath("BACKUP.ZIP");
        // Only the full disk can start with an older archive, since neither a missing folder nor a
        // read-only mount accepts a file.
        if (drive == "full")
            maintenance::writeFile(archive, "an older backup");
        const QByteArray before = maintenance::hashOf(archive);
        maintenance::TablesAtBoxes tables;
        f.boxes.ok().ok();

        m_form->BitBtn1->click();

        const QStringList seen = tables.take();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.last(), QStringLiteral("O backup em \"%1\" não foi feito: %2. [closed]").arg(archive, cause));
        QCOMPARE(maintenance::hashOf(archive), before);
        // Hidden files are counted too, so a partly written file left beside the archive would
        // show. One file is the old archive; a missing folder lists as empty and gives 0.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), drive == "full" ? 1 : 0);
        QCOMPARE(f.openTables(), Fixture::allTables());
        QCOMPARE(m_form->Label1->text(), QString());
        QVERIFY(m_form->BitBtn1->isEnabled() && m_form->BitBtn2->isEnabled());
    }

    // The count has no singular; and after the backup the tables open again in
    // their order until one fails, whose error is shown, and the window is
    // still usable.
    void reopensUntilTheFirstTableThatFails()
    {
        // Starts over from a new fixture, so that the form is created when the tables are already
        // closed and most of their files are gone.
        m_form.reset();
        m_fixture.reset();
        m_fixture = std::make_unique<Fixture>();
        Fixture& f = *m_fixture;
        // The tables must let go of their files before these are renamed and removed.
        f.module->closeMainTables();
        // Under its new name the file is not taken as a table. With the four below removed,
        // Biblioteca.db is the only one left to archive, hence the count of 1.
        QFile::rename(f.dataFile("Livro.DB"), f.dataFile("Livro.antigo"));
        for (const char* name : {"Autor.db", "Estilo.db", "Retirada.DB", "Cliente.DB"})
            QFile::remove(f.dataFile(name));
        m_form = std::make_unique<TBackupForm>();
        m_form->show();
        f.boxes.ok().ok();

        m_form->BitBtn1->click();

        QCOMPARE(f.texts().last(), QStringLiteral("Adicionados 1 arquivos"));
        const QStringList errors = testsupport::TestApplication::instance().takeErrors();
        // Several tables have lost their files but only one error arrives: Biblioteca opens,
        // Cliente fails, and the ones after it are not tried.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains("Cliente"), qPrintable(errors.first()));
        QCOMPARE(f.openTables(), QStringList{"Biblioteca"});
        QCOMPARE(m_form->Label1->text(), QString());
        QVERIFY(m_form->BitBtn1->isEnabled() && m_form->BitBtn2->isEnabled());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the label handles the event, so this is the text about to be
        // painted. The cast holds because the filter is installed on Label3 alone.
        if (m_lines && event->type() == QEvent::Paint)
            *m_lines << static_cast<QLabel*>(watched)->text();
        return QObject::eventFilter(watched, event);
    }

private:
    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<TBackupForm> m_form;
    // Points to a list owned by the running test, and only while it records; null turns the
    // recording off.
    QStringList* m_lines = nullptr;
};

// The class with Q_OBJECT is defined in a source file, so its generated code has to be included at
// the end here.
TOMARIL_TEST_MAIN(BackupTest)
#include "tst_backup.moc"
