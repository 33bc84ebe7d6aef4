/*
 * Checks the restore window by putting an archive on a drive folder, clicking BitBtn1 and
 * comparing the data folder with a snapshot. The usual path goes through three boxes: insert the
 * disk, confirm the replacement, and the count of files. The tables stay open through both
 * questions and are closed by the time the count appears. A test therefore queues as many answers
 * as the path it expects has boxes, before it clicks. What goes wrong ends either in a notice or
 * in an error held by the application object, and the tables must then be as they were.
 */
#include "MaintenanceFixture.h"

#include <maintenance/Restore.h>

#include <archive/ZipArchive.h>

#include <QPushButton>
#include <QRadioButton>

using maintenance::Fixture;

namespace {

const QString insertDisk = QStringLiteral("Insira o Disquete no Drive e Clique OK.");
const QString replaceQuestion =
    QStringLiteral("Esta opção APAGA os arquivos atuais, recuperando os que estão no Disquete. Continua?");
const QString noFiles = QStringLiteral("Não existem arquivos para descompactar");

} // namespace

class RestoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The archive is not made here, because each test decides what it holds and what changes after
    // it was written.
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        m_form = std::make_unique<TRestoreForm>();
        m_form->show();
    }

    void cleanup()
    {
        m_form.reset();
        m_fixture.reset();
        testsupport::TestApplication::instance().takeErrors();
    }

    void bringsTheArchivedTablesBack()
    {
        Fixture& f = *m_fixture;
        // Taken before the archive is written and before the changes below, so it is the state
        // that the restore has to bring back.
        const QHash<QString, QStringList> saved = f.folder.everything();
        writeArchiveOfTables(f.driveA.filePath("BACKUP.ZIP"));
        // Changed after the backup: the restore takes it back.
        f.module->Livro.insert();
        f.module->LivroTtulo.setValue(QStringLiteral("Memórias Póstumas"));
        f.module->Livro.post();
        f.module->Cliente.edit();
        // Never posted, so this edit is in no file; it must not find its way into the restored
        // table either.
        f.module->ClienteNome.setValue(QStringLiteral("Nunca Gravado"));
        // Left by a restore that was killed.
        QVERIFY(QDir(f.folder.files.directory()).mkpath(".tomaril-restore-AbCdEf"));
        maintenance::writeFile(f.dataFile(".tomaril-restore-AbCdEf/Livro.DB"), "half");
        maintenance::TablesAtBoxes tables;
        f.boxes.ok().ok().ok();

        m_form->BitBtn1->click();

        // The two questions are asked with the tables open, and the count is given while they are
        // still closed.
        QCOMPARE(tables.take(), (QStringList{insertDisk + " [open]", replaceQuestion + " [open]", "Extraídos 6 arquivos [closed]"}));
        QCOMPARE(f.folder.everything(), saved);
        QCOMPARE(f.openTables(), Fixture::allTables());
        QCOMPARE(f.module->LivroTtulo.asString(), QStringLiteral("Dom Casmurro"));
        QCOMPARE(f.module->Livro.recordCount(), 3);
        QVERIFY(m_form->BitBtn1->isEnabled() && m_form->BitBtn2->isEnabled());
        // Nothing of the work is left in the data directory.
        QCOMPARE(QDir(f.folder.files.directory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 6);
    }

    // The restored tables come back with the loan window's filters in force:
    // the book lent in the archived set is hidden.
    void filtersStayInForce()
    {
        Fixture& f = *m_fixture;
        f.module->Livro.edit();
        f.module->LivroRetirada.setValue(true);
        f.module->Livro.post();
        // The archive is written while one book is lent, and then the loan is taken back in the
        // live table. The filter shows 3 books before the restore and 2 after it, so the count
        // proves both that the archived data came back and that it is filtered.
        writeArchiveOfTables(f.driveA.filePath("BACKUP.ZIP"));
        f.module->Livro.edit();
        f.module->LivroRetirada.setValue(false);
        f.module->Livro.post();
        const maintenance::LoanWindowFilters filters(*f.module);
        QCOMPARE(f.module->Livro.recordCount(), 3);
        f.boxes.ok().ok().ok();
        m_form->BitBtn1->click();
        QCOMPARE(f.texts().last(), QStringLiteral("Extraídos 6 arquivos"));
        QVERIFY(f.module->Livro.filtered() && f.module->Retirada.filtered());
        QCOMPARE(f.module->Livro.recordCount(), 2);
    }

    // The views the return window keeps open come back, on the current loan;
    // until then no handle on the files is left.
    void viewsOpenAgainOnTheCurrentLoan()
    {
        Fixture& f = *m_fixture;
        f.module->Retirada.insert();
        f.module->RetiradaClivro.setValue(QStringLiteral("2"));
        f.module->RetiradaCCliente.setValue(QStringLiteral("2"));
        f.module->Retirada.post();
        writeArchiveOfTables(f.driveA.filePath("BACKUP.ZIP"));
        f.module->LivroP.open();
        f.module->ClienteP.open();
        QCOMPARE(f.module->LivroP.field(QStringLiteral("Título")).asString(), QStringLiteral("Dom Casmurro"));
        f.boxes.ok().ok().ok();
        m_form->BitBtn1->click();
        QCOMPARE(f.texts().last(), QStringLiteral("Extraídos 6 arquivos"));
        QVERIFY(f.module->LivroP.active() && f.module->ClienteP.active());
        // Being active is not enough: a view that opened on another record, or on none, would show
        // a different title than it did before the restore.
        QCOMPARE(f.module->LivroP.field(QStringLiteral("Título")).asString(), QStringLiteral("Dom Casmurro"));
        QCOMPARE(f.module->ClienteP.field(QStringLiteral("Nome")).asString(), QStringLiteral("Ana Souza"));
    }

    void cancelAtEitherQuestionChangesNothing_data()
    {
        // The number of questions answered with OK before the one that is cancelled.
        QTest::addColumn<int>("okAnswers");
        QTest::newRow("first question") << 0;
        QTest::newRow("second question") << 1;
    }

    void cancelAtEitherQuestionChangesNothing()
    {
        QFETCH(int, okAnswers);
        Fixture& f = *m_fixture;
        writeArchiveOfTables(f.driveA.filePath("BACKUP.ZIP"));
        // Added after the archive was written, so the folder now differs from it and a restore
        // that ran in spite of the cancel would remove this book.
        f.module->Livro.insert();
        f.module->LivroTtulo.setValue(QStringLiteral("Novo"));
        f.module->Livro.post();
        const QHash<QString, QStringList> now = f.folder.everything();
        for (int i = 0; i < okAnswers; ++i)
            f.boxes.ok();
        f.boxes.cancel();
        m_form->BitBtn1->click();
        // One box more than the OKs is seen. With 0 only the first text is expected, with 1 both.
        QCOMPARE(f.texts(), QStringList({insertDisk, replaceQuestion}).mid(0, okAnswers + 1));
        QCOMPARE(f.folder.everything(), now);
        QCOMPARE(f.openTables(), Fixture::allTables());
    }

    // Both questions come first; then, with no disk, no archive or an archive
    // without entries, the notice, and nothing is closed.
    void nothingToRestore_data()
    {
        QTest::addColumn<QString>("drive");
        QTest::newRow("no disk") << "missing";
        QTest::newRow("no archive") << "empty";
        QTest::newRow("archive without entries") << "no entries";
    }

    void nothingToRestore()
    {
        QFETCH(QString, drive);
        Fixture& f = *m_fixture;
        // The row "empty" needs no preparation, because the fixture's drive A starts without an
        // archive.
        if (drive == "missing")
            f.pointDrives(f.driveA.filePath("sem-disco"), f.driveB.path());
        // An end record with nothing in front of it, 4 + 18 = 22 bytes, is a valid ZIP file that
        // has no entries. It must be treated like a missing archive and not like a damaged one.
        if (drive == "no entries")
            maintenance::writeFile(f.driveA.filePath("BACKUP.ZIP"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
        // An edit in progress would be lost if the tables were closed, so the state checked at the
        // end shows that they were not.
        f.module->Cliente.edit();
        maintenance::TablesAtBoxes tables;
        f.boxes.ok().ok().ok();
        m_form->BitBtn1->click();
        QCOMPARE(tables.take(), (QStringList{insertDisk + " [open]", replaceQuestion + " [open]", noFiles + " [open]"}));
        QCOMPARE(f.module->Cliente.state(), dataset::Table::State::Edit);
    }

    void damagedArchiveIsAnErrorAndNothingCloses_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("not an archive") << "garbage";
        QTest::newRow("truncated") << "truncated";
    }

    // An archive that is there but can't be read is treated differently from one with nothing in
    // it: in place of the notice an error is raised, and it has to begin with the archive's path.
    void damagedArchiveIsAnErrorAndNothingCloses()
    {
        QFETCH(QString, damage);
        Fixture& f = *m_fixture;
        const QString path = f.driveA.filePath("BACKUP.ZIP");
        writeArchiveOfTables(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        file.close();
        // A ZIP file keeps its directory at the end, so the first half holds data but no list of
        // entries.
        maintenance::writeFile(path, damage == "garbage" ? QByteArray(4096, 'x') : whole.left(whole.size() / 2));
        f.module->Cliente.edit();
        const QHash<QString, QStringList> now = f.folder.everything();
        // Two answers only: no third box comes, as the error goes to the application object.
        f.boxes.ok().ok();

        m_form->BitBtn1->click();

        QCOMPARE(f.texts(), (QStringList{insertDisk, replaceQuestion}));
        const QStringList errors = testsupport::TestApplication::instance().takeErrors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(path), qPrintable(errors.first()));
        QCOMPARE(f.module->Cliente.state(), dataset::Table::State::Edit);
        QCOMPARE(f.folder.everything(), now);
    }

    // Members are written under their bare names, those that match no mask
    // are left out, the last of two with one name wins, and files the archive
    // doesn't hold stay as they are.
    void membersByTheirBareNames()
    {
        Fixture& f = *m_fixture;
        QTemporaryDir source;
        maintenance::writeFile(source.filePath("primeiro"), "first");
        maintenance::writeFile(source.filePath("segundo"), "second");
        maintenance::writeFile(source.filePath("texto"), "text");
        maintenance::writeFile(f.dataFile("Extra.val"), "made after the backup");
        // Of the four members two files result. Both Livro.XG0 entries, one with slashes and one
        // with backslashes in its path, end up under one name and count once; fora.yg loses its
        // "../" and is the second; leia.txt matches no mask.
        archive::writeArchive(f.driveA.filePath("BACKUP.ZIP"),
                              {{"dados/Livro.XG0", source.filePath("primeiro")},
                               {"C:\\TOMARIL\\Livro.XG0", source.filePath("segundo")},
                               {"leia.txt", source.filePath("texto")},
                               {"../fora.yg", source.filePath("texto")}},
                              {});
        f.boxes.ok().ok().ok();
        m_form->BitBtn1->click();
        QCOMPARE(f.texts().last(), QStringLiteral("Extraídos 2 arquivos"));
        QFile restored(f.dataFile("Livro.XG0"));
        QVERIFY(restored.open(QIODevice::ReadOnly));
        // The later member was made from the file "segundo", so its text is the one that must be
        // left.
        QCOMPARE(restored.readAll(), QByteArray("second"));
        QVERIFY(QFile::exists(f.dataFile("fora.yg")));
        QVERIFY(!QFile::exists(f.dataFile("leia.txt")));
        // A member's path must not lead out of the data directory: the file is inside it, as
        // checked above, and not one level up.
        QVERIFY(!QFile::exists(QDir(f.folder.files.directory()).filePath("../fora.yg")));
        QVERIFY(QFile::exists(f.dataFile("Extra.val")));
        QCOMPARE(f.openTables(), Fixture::allTables());
    }

    // The archive does have an entry, so this is not the case of nothing to restore. The work runs
    // to the end, reports a count of 0 with the tables closed, and opens them again.
    void archiveWithNoTableFilesRestoresNone()
    {
        Fixture& f = *m_fixture;
        QTemporaryDir source;
        maintenance::writeFile(source.filePath("leia.txt"), "text");
        archive::writeArchive(f.driveA.filePath("BACKUP.ZIP"), {{"leia.txt", source.filePath("leia.txt")}}, {});
        maintenance::TablesAtBoxes tables;
        f.boxes.ok().ok().ok();
        m_form->BitBtn1->click();
        QCOMPARE(tables.take().last(), QStringLiteral("Extraídos 0 arquivos [closed]"));
        QCOMPARE(f.openTables(), Fixture::allTables());
    }

    // A set that would not open as the program's tables replaces nothing.
    void unsoundArchiveReplacesNothing_data()
    {
        QTest::addColumn<QByteArray>("livro");
        QTest::newRow("not a table file") << QByteArray(8192, 'L');
        // "autor" is not the content but a mark: the test then archives the real Autor.db under
        // the name Livro.DB, a sound table file that is the wrong table.
        QTest::newRow("another table") << QByteArray("autor");
    }

    // The archive pairs a good Cliente.DB with a bad Livro.DB. The good one must not be put in
    // place either, so the whole set has to be judged before the first file is replaced.
    void unsoundArchiveReplacesNothing()
    {
        QFETCH(QByteArray, livro);
        Fixture& f = *m_fixture;
        QTemporaryDir source;
        const QString wrongFile = livro == "autor" ? f.dataFile("Autor.db") : source.filePath("Livro.DB");
        if (livro != "autor")
            maintenance::writeFile(wrongFile, livro);
        archive::writeArchive(f.driveA.filePath("BACKUP.ZIP"),
                              {{"Cliente.DB", f.dataFile("Cliente.DB")}, {"Livro.DB", wrongFile}}, {});
        // Changes the client table after it was archived. Otherwise replacing it with the archived
        // copy could leave the same bytes and go unnoticed.
        f.module->Cliente.edit();
        f.module->ClienteNome.setValue(QStringLiteral("Mudado Depois"));
        f.module->Cliente.post();
        // Hashes compare the files byte by byte, which is stricter than comparing records and also
        // covers the tables that are not in the archive.
        QHash<QString, QByteArray> hashes;
        for (const QString& name : QDir(f.folder.files.directory()).entryList(QDir::Files))
            hashes.insert(name, maintenance::hashOf(f.dataFile(name)));
        f.boxes.ok().ok().ok();

        m_form->BitBtn1->click();

        const QString notice = f.texts().last();
        QVERIFY2(notice.startsWith(QStringLiteral("A restauração de \"%1\" não foi feita: ").arg(f.driveA.filePath("BACKUP.ZIP"))),
                 qPrintable(notice));
        // The notice has to name the table at fault, not just the archive.
        QVERIFY2(notice.contains("Livro"), qPrintable(notice));
        for (auto it = hashes.cbegin(); it != hashes.cend(); ++it)
            QCOMPARE(maintenance::hashOf(f.dataFile(it.key())), it.value());
        QCOMPARE(f.openTables(), Fixture::allTables());
        QCOMPARE(QDir(f.folder.files.directory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 6);
        QVERIFY(m_form->BitBtn1->isEnabled() && m_form->BitBtn2->isEnabled());
    }

    // A journal left beside a replaced file would be played back onto it.
    void staleJournalIsRemoved()
    {
        Fixture& f = *m_fixture;
        const QHash<QString, QStringList> saved = f.folder.everything();
        writeArchiveOfTables(f.driveA.filePath("BACKUP.ZIP"));
        // Written after the archive, which takes every file in the folder and would otherwise
        // contain the journal too.
        maintenance::writeFile(f.dataFile("Livro.DB-journal"), QByteArray(512, '\x01'));
        f.boxes.ok().ok().ok();
        m_form->BitBtn1->click();
        QVERIFY(!QFile::exists(f.dataFile("Livro.DB-journal")));
        QCOMPARE(f.folder.everything(), saved);
    }

    void writesIntoTheDataDirectoryAfterTheCurrentOneChanged()
    {
        Fixture& f = *m_fixture;
        // The archive is on drive B only, so the count of 6 also shows that the choice of RB2 is
        // followed.
        writeArchiveOfTables(f.driveB.filePath("BACKUP.ZIP"));
        QTemporaryDir elsewhere;
        const datafolder::CurrentDirectory moved(elsewhere.path());
        m_form->RB2->click();
        f.boxes.ok().ok().ok();
        m_form->BitBtn1->click();
        QCOMPARE(f.texts().last(), QStringLiteral("Extraídos 6 arquivos"));
        // Nothing may have been extracted into the current directory, which is not the data
        // directory here.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

private:
    // Stores every file of the data folder under its bare name, so it has to be called at the
    // moment whose state the archive should hold. Subfolders and hidden files are not listed and
    // stay out.
    void writeArchiveOfTables(const QString& path)
    {
        std::vector<archive::Member> members;
        for (const QString& name : QDir(m_fixture->folder.files.directory()).entryList(QDir::Files))
            members.push_back({name, m_fixture->dataFile(name)});
        archive::writeArchive(path, members, {});
    }

    // Declared before the form, so that if both are still set when the test object is destroyed
    // the form goes first here too.
    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<TRestoreForm> m_form;
};

TOMARIL_TEST_MAIN(RestoreTest)
#include "tst_restore.moc"
