/*
 * Exercises reading and rewriting INI files, with the bytes on disk as the measure. Each test
 * works in a temporary Folder of its own: it writes a file or leaves it out, calls load(), reads
 * or sets values, and where it changes something calls save() and reads the file back. The writing
 * tests rest on one rule, that an edit touches its own line or adds one and leaves the rest of the
 * file as it was. Failures to read or write arrive as dataset::DatabaseError with the path in the
 * message.
 */
#include <TestApplication.h>

#include <dbwidgets/IniFile.h>

#include <dataset/Errors.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using dbwidgets::IniFile;

namespace {

struct Folder {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    // Returns the full path, so that the call can stand directly in the constructor of an IniFile.
    QString write(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        // QVERIFY returns without a value and cannot be used in a function that has a result, so a
        // failed or short write ends the run.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the file");
        return path(name);
    }
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        // A file that cannot be opened reads as empty, which then fails the comparison with the
        // expected content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Holds the cases the rows below look for: blanks around the equals sign, a quoted value, a
// comment behind the last entry, one key twice in different letter case, and no line end at the
// very end. The from texts in writesInPlace_data() must occur in it.
const QByteArray sample = "; the program's settings\r\n"
                          "[Drives]\r\n"
                          "A = /media/floppy0\r\n"
                          "B=\"/media/floppy1\"\r\n"
                          "\r\n"
                          "[TLivroForm]\r\n"
                          "flags=0\r\n"
                          "NormPos(1920x1080)=10,20,300,200\r\n"
                          "; kept\r\n"
                          "\r\n"
                          "[Other]\r\n"
                          "Key=first\r\n"
                          "key=second";

} // namespace

class IniFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsValues_data();
    void readsValues();
    void missingFileReadsEmpty();
    void writesInPlace_data();
    void writesInPlace();
    void keepsAByteOrderMark();
    void writeFailure();
    void readFailure();
};

void IniFileTest::readsValues_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("trimmed") << "Drives" << "A" << "/media/floppy0";
    QTest::newRow("quoted") << "Drives" << "B" << "/media/floppy1";
    // Neither the section nor the key is written this way in the sample, where they are TLivroForm
    // and flags.
    QTest::newRow("any letter case") << "tlivroform" << "FLAGS" << "0";
    QTest::newRow("a name with a screen size") << "TLivroForm" << "NormPos(1920x1080)" << "10,20,300,200";
    // Key and key are the same name once letter case is ignored; the upper entry wins.
    QTest::newRow("the first of two") << "Other" << "KEY" << "first";
    // The key exists, but under TLivroForm; the search must stop at the end of the section asked
    // for.
    QTest::newRow("only in its own section") << "Other" << "flags" << QString();
    QTest::newRow("no such section") << "None" << "A" << QString();
    QTest::newRow("a comment is no key") << "TLivroForm" << "; kept" << QString();
}

void IniFileTest::readsValues()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    Folder folder;
    IniFile ini(folder.write(QStringLiteral("tomaril.INI"), sample));
    ini.load();
    QCOMPARE(ini.value(section, key), value);
    // QCOMPARE takes a null and an empty string as equal, so "no such entry" needs this second
    // check.
    QCOMPARE(ini.value(section, key).isNull(), value.isNull());
}

void IniFileTest::missingFileReadsEmpty()
{
    Folder folder;
    IniFile ini(folder.path(QStringLiteral("sub/dir/new.INI")));
    // A missing file is not an error, unlike one that exists and cannot be read, as in
    // readFailure().
    ini.load();
    QVERIFY(ini.value(QStringLiteral("A"), QStringLiteral("B")).isNull());
    ini.setValue(QStringLiteral("TAutorForm"), QStringLiteral("ShowCmd"), QStringLiteral("1"));
    ini.save();
    // save() has created both folders on the way. With no file to take the line ends from, plain
    // line feeds are used.
    QCOMPARE(folder.read(QStringLiteral("sub/dir/new.INI")), QByteArray("[TAutorForm]\nShowCmd=1\n"));
}

void IniFileTest::writesInPlace_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    // The key takes the spelling of the caller, so flags becomes Flags, while the section header
    // keeps its own although it was asked for as TLIVROFORM.
    QTest::newRow("a key that is there") << "TLIVROFORM" << "Flags" << QByteArray("flags=0\r\n")
                                         << QByteArray("Flags=7\r\n");
    // The comment belongs to the section, so the new entry goes below it, yet above the blank line
    // that sets off the next section.
    QTest::newRow("a new key after the last entry")
        << "TLivroForm" << "ShowCmd" << QByteArray("; kept\r\n\r\n") << QByteArray("; kept\r\nShowCmd=7\r\n\r\n");
    // The last line has no line end; it gets one first, or the new entry would be joined to its
    // value.
    QTest::newRow("a new key in the last section")
        << "Other" << "Extra" << QByteArray("key=second") << QByteArray("key=second\r\nExtra=7\r\n");
    QTest::newRow("a new section") << "TEstiloForm" << "Flags" << QByteArray("key=second")
                                   << QByteArray("key=second\r\n[TEstiloForm]\r\nFlags=7\r\n");
}

void IniFileTest::writesInPlace()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    Folder folder;
    IniFile ini(folder.write(QStringLiteral("tomaril.INI"), sample));
    ini.load();
    ini.setValue(section, key, QStringLiteral("7"));
    // The new value can be read back before anything is saved.
    QCOMPARE(ini.value(section, key), QStringLiteral("7"));
    ini.save();
    QByteArray expected = sample;
    QVERIFY(expected.contains(from));
    // Replaces a single place and leaves the rest of the sample alone, so any other change to the
    // file makes the comparison fail.
    expected.replace(expected.lastIndexOf(from), from.size(), to);
    QCOMPARE(folder.read(QStringLiteral("tomaril.INI")), expected);
}

void IniFileTest::keepsAByteOrderMark()
{
    Folder folder;
    // The byte order mark stands directly before the header. Taken as part of that line, it would
    // keep [A] from being recognised and the value from being found.
    IniFile ini(folder.write(QStringLiteral("bom.INI"), "\xEF\xBB\xBF[A]\nx=1\n"));
    ini.load();
    QCOMPARE(ini.value(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1"));
    ini.setValue(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
    ini.save();
    QCOMPARE(folder.read(QStringLiteral("bom.INI")), QByteArray("\xEF\xBB\xBF[A]\nx=1\ny=2\n"));
}

void IniFileTest::writeFailure()
{
    Folder folder;
    folder.write(QStringLiteral("blocker"), "not a folder");
    const QString path = folder.path(QStringLiteral("blocker/tomaril.INI"));
    IniFile ini(path);
    // Stands outside the try block: a path below a plain file must load as a missing file, and
    // only save() may throw.
    ini.load();
    ini.setValue(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    try {
        ini.save();
        QFAIL("saved");
    } catch (const dataset::DatabaseError& error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to write to %1").arg(path));
    }
}

void IniFileTest::readFailure()
{
    Folder folder;
    // A folder under the file's name exists but cannot be read as a file, which tells this case
    // from a missing one.
    QVERIFY(QDir(folder.dir.path()).mkdir(QStringLiteral("folder.INI")));
    const QString path = folder.path(QStringLiteral("folder.INI"));
    IniFile ini(path);
    try {
        ini.load();
        QFAIL("read");
    } catch (const dataset::DatabaseError& error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to read %1").arg(path));
    }
}

TOMARIL_TEST_MAIN(IniFileTest)
#include "tst_inifile.moc"
