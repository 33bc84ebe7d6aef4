/*
 * Checks that a window's position and show state are written to an INI file when it closes and
 * applied again by restore(), for MDI children as well as top-level windows. The configuration
 * folder is a temporary one shared by the whole run, and init() removes the INI file and drops
 * collected errors before each test. A typical test prepares the file or lets a first window write
 * it, opens a form through Mdi::open(), and compares the frame's geometry or the bytes of the
 * file. Screen size and pixels per inch differ between machines, so expected entries are put
 * together at run time.
 */
#include <TestApplication.h>

#include <dbwidgets/FormPlacement.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using dbwidgets::FormPlacement;

// A window as the program has them: a fixed design size and its placement.
class TLivroForm : public QWidget {
    Q_OBJECT

public:
    explicit TLivroForm(const QString& iniFileName)
        : placement(this, iniFileName)
    {
        // With a fixed size a saved width and height cannot take effect; keepsTheDesignSize()
        // relies on these numbers.
        setFixedSize(220, 120);
    }

    FormPlacement placement;
};

namespace forms {
// Lives in a namespace because its meta-object then reports the qualified name forms::TAutorForm,
// from which the section name has to drop the qualifier.
class TAutorForm : public QWidget {
    Q_OBJECT
};
} // namespace forms

// A frame that several windows share holds the placement, as the program's
// windows have it.
class SharedFrame : public QWidget {
    Q_OBJECT

public:
    SharedFrame()
        : placement(this, QStringLiteral("placement.INI"))
    {
        setFixedSize(200, 100);
    }

    // While this member is constructed and destroyed the object counts as a SharedFrame, since the
    // derived part does not exist yet or is already gone. Its metaObject() names the real window
    // class only in between.
    FormPlacement placement;
};

// Adds nothing but its own class name, which is what the saved section has to carry.
class TEstiloForm : public SharedFrame {
    Q_OBJECT
};

namespace {

const QString iniName = QStringLiteral("placement.INI");

// The main window with its MDI area, as the program opens its children.
struct Mdi {
    QMainWindow main;
    // Created without a parent; setCentralWidget() hands it to the main window, which destroys it
    // together with the children still open.
    QMdiArea* area = new QMdiArea;

    Mdi()
    {
        main.resize(700, 500);
        main.setCentralWidget(area);
        main.show();
        // Children are placed and maximised within the area, so it must have its real size on
        // screen before the first one is opened.
        if (!QTest::qWaitForWindowExposed(&main))
            qFatal("the main window was not shown");
    }

    // Returns a form that belongs to its frame, and the frame deletes itself on closing. The
    // pointer must not be used after close().
    TLivroForm* open(const QString& iniFileName = iniName)
    {
        auto* form = new TLivroForm(iniFileName);
        QMdiSubWindow* frame = area->addSubWindow(form);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        // Comes after addSubWindow(), because it is the frame that gets moved and it has to exist
        // by then. The call also shows the window, so no show() follows.
        form->placement.restore();
        return form;
    }
};

QMdiSubWindow* frameOf(const QWidget* form)
{
    // Gives null for a form that stands on its own, as in topLevelWindow().
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

void close(TLivroForm* form)
{
    // The frame is deleted from the event loop and not inside close(). The guarded pointer turns
    // null at that moment, and QTRY_VERIFY runs the loop until it does.
    QPointer<QMdiSubWindow> frame = frameOf(form);
    QVERIFY(frame->close());
    QTRY_VERIFY(frame.isNull());
}

QString screenSize()
{
    // The result is the suffix of the keys kept per screen size: a screen of 1920 by 1080 gives
    // "(1920x1080)", hence "NormPos(1920x1080)".
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("(%1x%2)").arg(size.width()).arg(size.height());
}

QString otherScreenSize()
{
    // Two candidates are enough to name a size that is certainly not the current one.
    return screenSize() == QLatin1String("(1920x1080)") ? QStringLiteral("(1280x1024)") : QStringLiteral("(1920x1080)");
}

int pixelsPerInch()
{
    return TLivroForm(iniName).logicalDpiY();
}

// Where the MDI area puts a window that brings no placement.
QPoint defaultPosition()
{
    // A separate area of the same size, so that the window is the first child in it. With other
    // children present the area could choose another place.
    Mdi mdi;
    auto* form = new TLivroForm(QStringLiteral("none.INI"));
    QMdiSubWindow* frame = mdi.area->addSubWindow(form);
    frame->show();
    return frame->pos();
}

} // namespace

class FormPlacementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void firstClosingWritesEveryEntry();
    void restoresWhereTheWindowStood();
    void restoresAMinimizedWindow();
    void restoresAMaximizedWindow();
    void keepsTheDesignSize();
    void anotherPixelsPerInch();
    void positionsByScreenSize_data();
    void positionsByScreenSize();
    void malformedEntries_data();
    void malformedEntries();
    void keepsTheRestOfTheFile();
    void writeFailureIsReported();
    void savesAtDestructionOnlyWhenNeverSaved();
    void savesNothingBeforeRestoring();
    void topLevelWindow();
    void sectionIsTheClassName();
    void savesUnderTheWindowsClassNotItsFrames();
    void savesWhenTheProgramEnds();
    void farPositions_data();
    void farPositions();

private:
    QString path(const QString& name = iniName) const { return QDir(m_config.path()).filePath(name); }
    QByteArray contents() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Opening for writing truncates, so the content given becomes the whole file.
    void write(const QByteArray& content) const
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A section of our window with the entries given, for the current screen.
    void writeSection(const QByteArray& entries) const
    {
        // "@" stands for the current screen size: on a screen of 1920 by 1080,
        // "NormPos@=70,80,0,0" becomes "NormPos(1920x1080)=70,80,0,0". The replacement works on a
        // copy, as replace() changes the array it is called on.
        write("[TLivroForm]\n" + QByteArray(entries).replace("@", screenSize().toLatin1()));
    }

    // Removes the folder and all the saved files in it when the test object goes.
    QTemporaryDir m_config;
};

void FormPlacementTest::initTestCase()
{
    // Has to happen before a placement works out its file path; firstClosingWritesEveryEntry()
    // checks that both sides arrive at the same one.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
}

void FormPlacementTest::init()
{
    // Runs before each data row too, so a row cannot read the placement that the previous one
    // saved.
    QFile::remove(path());
    // Throws away what earlier tests left behind, so a later takeErrors() sees only the test's own
    // errors.
    testsupport::TestApplication::instance().takeErrors();
}

void FormPlacementTest::firstClosingWritesEveryEntry()
{
    Mdi mdi;
    TLivroForm* form = mdi.open();
    QCOMPARE(form->placement.iniFilePath(), path());
    // There is no file yet, so restore() must leave the choice of place to the area.
    QCOMPARE(frameOf(form)->pos(), defaultPosition());
    QVERIFY(frameOf(form)->isVisible());
    frameOf(form)->move(30, 40);
    const QSize frame = frameOf(form)->size();
    close(form);
    // The four numbers are left, top, right and bottom, not a size: a frame 230 wide at 30 would
    // have 260 as its third number.
    const QByteArray normal = QStringLiteral("%1,%2,%3,%4").arg(30).arg(40).arg(30 + frame.width()).arg(40 + frame.height()).toLatin1();
    // Compared byte for byte, so the order of the entries and the plain line feeds of a new file
    // count too. Both positions are written twice, under the plain name and under the one with the
    // screen size. The -1 values belong to a window that was neither minimised nor maximised.
    const QByteArray expected = "[TLivroForm]\n"
                                "Flags=0\n"
                                "ShowCmd=1\n"
                                "PixelsPerInch="
        + QByteArray::number(pixelsPerInch()) + "\nMinMaxPos=-1,-1,-1,-1\nMinMaxPos" + screenSize().toLatin1()
        + "=-1,-1,-1,-1\nNormPos=" + normal + "\nNormPos" + screenSize().toLatin1() + "=" + normal + "\n";
    QCOMPARE(contents(), expected);
}

void FormPlacementTest::restoresWhereTheWindowStood()
{
    Mdi mdi;
    TLivroForm* form = mdi.open();
    frameOf(form)->move(30, 40);
    // Taken before closing, since the form and its frame are gone afterwards.
    const QSize size = frameOf(form)->size();
    close(form);
    form = mdi.open();
    QCOMPARE(frameOf(form)->pos(), QPoint(30, 40));
    QCOMPARE(frameOf(form)->size(), size);
    QVERIFY(!frameOf(form)->isMinimized());
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
}

void FormPlacementTest::restoresAMinimizedWindow()
{
    Mdi mdi;
    TLivroForm* form = mdi.open();
    frameOf(form)->move(50, 60);
    const QSize size = frameOf(form)->size();
    frameOf(form)->showMinimized();
    // The place of the minimised frame is what MinMaxPos has to hold, while NormPos keeps the 50,
    // 60 from before. It must be read while the frame still exists.
    const QPoint iconAt = frameOf(form)->pos();
    close(form);
    QCOMPARE(contents().split('\n').mid(1, 2), (QByteArrayList{"Flags=1", "ShowCmd=2"}));
    QVERIFY(contents().contains(QStringLiteral("\nMinMaxPos=%1,%2,").arg(iconAt.x()).arg(iconAt.y()).toLatin1()));
    QVERIFY(contents().contains(
        QStringLiteral("\nNormPos=50,60,%1,%2\n").arg(50 + size.width()).arg(60 + size.height()).toLatin1()));

    form = mdi.open();
    QVERIFY(frameOf(form)->isMinimized());
    // Brings back the geometry the window had before it was minimised, which shows that restore()
    // set it beneath the minimised state.
    frameOf(form)->showNormal();
    QCOMPARE(frameOf(form)->pos(), QPoint(50, 60));
    QCOMPARE(frameOf(form)->size(), size);
}

void FormPlacementTest::restoresAMaximizedWindow()
{
    Mdi mdi;
    TLivroForm* form = mdi.open();
    frameOf(form)->move(20, 10);
    frameOf(form)->showMaximized();
    close(form);
    QVERIFY(contents().contains("\nShowCmd=3\n"));
    // At closing the frame is maximised, so these numbers can only come from the geometry
    // remembered before that.
    QVERIFY(contents().contains("\nNormPos=20,10,"));
    form = mdi.open();
    QVERIFY(frameOf(form)->isMaximized());
    frameOf(form)->showNormal();
    QCOMPARE(frameOf(form)->pos(), QPoint(20, 10));
}

void FormPlacementTest::keepsTheDesignSize()
{
    // The entry describes a frame of 590 by 380 (600 - 10 and 400 - 20). Only its corner may be
    // used, as the form keeps its 220 by 120.
    writeSection("NormPos=10,20,600,400\nShowCmd=1\n");
    Mdi mdi;
    TLivroForm* form = mdi.open();
    QCOMPARE(frameOf(form)->pos(), QPoint(10, 20));
    QCOMPARE(form->size(), QSize(220, 120));
    QVERIFY(frameOf(form)->width() < 590);
}

void FormPlacementTest::anotherPixelsPerInch()
{
    // A value 24 above the real one marks the position as saved under another scaling, so 310,220
    // is ignored while ShowCmd=2 is still obeyed.
    writeSection("PixelsPerInch=" + QByteArray::number(pixelsPerInch() + 24) + "\nShowCmd=2\nNormPos=310,220,500,400\n");
    const QPoint fresh = defaultPosition();
    Mdi mdi;
    TLivroForm* form = mdi.open();
    // The saved state still applies; the position is the area's own choice.
    QVERIFY(frameOf(form)->isMinimized());
    frameOf(form)->showNormal();
    QCOMPARE(frameOf(form)->pos(), fresh);
}

void FormPlacementTest::positionsByScreenSize_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QPoint>("position");
    // Both entries are present and the one with the screen size wins; 1,2 would show that the
    // plain one had been read. The zeros for right and bottom do no harm, as the size is not taken
    // from them.
    QTest::newRow("for this screen size")
        << QByteArray("NormPos=1,2,3,4\nNormPos@=70,80,0,0\n") << QPoint(70, 80);
    QTest::newRow("only under the plain name") << QByteArray("NormPos=70,80,0,0\n") << QPoint(70, 80);
    QTest::newRow("for another size only, with a plain one")
        << ("NormPos" + otherScreenSize().toLatin1() + "=1,2,3,4\nNormPos=70,80,0,0\n") << QPoint(70, 80);
    // An entry without a value counts as no entry, so the plain one is used instead of 0, 0.
    QTest::newRow("an empty entry for this size") << QByteArray("NormPos@=\nNormPos=70,80,0,0\n") << QPoint(70, 80);
}

void FormPlacementTest::positionsByScreenSize()
{
    QFETCH(QByteArray, entries);
    QFETCH(QPoint, position);
    writeSection(entries);
    Mdi mdi;
    TLivroForm* form = mdi.open();
    QCOMPARE(frameOf(form)->pos(), position);
}

void FormPlacementTest::malformedEntries_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("minimized");
    // A number that cannot be read takes the window's own value; it stands at 0, 0 before it is placed.
    QTest::newRow("letters for the left") << QByteArray("NormPos=abc,20,x,y\n") << QPoint(0, 20) << false;
    // Only the left is given; the missing top falls back to 0 just like an unreadable number.
    QTest::newRow("one number only") << QByteArray("NormPos=15\n") << QPoint(15, 0) << false;
    QTest::newRow("apart by blanks") << QByteArray("NormPos=15 25 0 0\n") << QPoint(15, 25) << false;
    // The empty place between the commas is skipped, not counted as a number, so 25 becomes the
    // top.
    QTest::newRow("doubled commas") << QByteArray("NormPos=15,,25\n") << QPoint(15, 25) << false;
    // An unreadable value does not drop the position, unlike the readable but different one in
    // anotherPixelsPerInch().
    QTest::newRow("pixels per inch unreadable") << QByteArray("PixelsPerInch=many\nNormPos=15,25\n") << QPoint(15, 25)
                                                << false;
    QTest::newRow("show command unreadable") << QByteArray("ShowCmd=x\nNormPos=15,25\n") << QPoint(15, 25) << false;
    // 6 and 7 open the window minimised just as 2 does, while 9 and an unreadable value open it
    // normally.
    QTest::newRow("show command 6") << QByteArray("ShowCmd=6\nNormPos=15,25\n") << QPoint(15, 25) << true;
    QTest::newRow("show command 7") << QByteArray("ShowCmd=7\nNormPos=15,25\n") << QPoint(15, 25) << true;
    QTest::newRow("show command 9") << QByteArray("ShowCmd=9\nNormPos=15,25\n") << QPoint(15, 25) << false;
    // The show command alone decides on minimising; Flags need not be readable for it.
    QTest::newRow("flags unreadable") << QByteArray("Flags=?\nShowCmd=2\nNormPos=15,25\n") << QPoint(15, 25) << true;
}

void FormPlacementTest::malformedEntries()
{
    QFETCH(QByteArray, entries);
    QFETCH(QPoint, position);
    QFETCH(bool, minimized);
    writeSection(entries);
    Mdi mdi;
    TLivroForm* form = mdi.open();
    QCOMPARE(frameOf(form)->isMinimized(), minimized);
    // A minimised frame stands at its icon's place, so the normal geometry has to be brought back
    // before its position is compared.
    frameOf(form)->showNormal();
    QCOMPARE(frameOf(form)->pos(), position);
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
}

void FormPlacementTest::keepsTheRestOfTheFile()
{
    const QByteArray other = otherScreenSize().toLatin1();
    // Uses CRLF line ends, a comment, a foreign section, an unknown entry written with blanks
    // around the equals sign, and no line end after the last line. All of it has to survive the
    // save.
    const QByteArray before = "; placement of the windows\r\n"
                              "[Drives]\r\n"
                              "A=/media/floppy0\r\n"
                              "\r\n"
                              "[TLivroForm]\r\n"
                              "NormPos"
        + other + "=10,20,300,200\r\nFoo = bar\r\n\r\n[TEstiloForm]\r\nShowCmd=2";
    write(before);
    Mdi mdi;
    TLivroForm* form = mdi.open();
    frameOf(form)->move(30, 40);
    const QSize size = frameOf(form)->size();
    close(form);
    const QByteArray normal =
        QStringLiteral("30,40,%1,%2").arg(30 + size.width()).arg(40 + size.height()).toLatin1();
    const QByteArray sized = screenSize().toLatin1();
    // New entries go behind the last one of the section and before the blank line that closes it,
    // and take over the file's CRLF. The position for the other screen size stays next to the new
    // ones, and the last line still has no line end.
    const QByteArray expected = "; placement of the windows\r\n"
                                "[Drives]\r\n"
                                "A=/media/floppy0\r\n"
                                "\r\n"
                                "[TLivroForm]\r\n"
                                "NormPos"
        + other + "=10,20,300,200\r\nFoo = bar\r\nFlags=0\r\nShowCmd=1\r\nPixelsPerInch="
        + QByteArray::number(pixelsPerInch()) + "\r\nMinMaxPos=-1,-1,-1,-1\r\nMinMaxPos" + sized
        + "=-1,-1,-1,-1\r\nNormPos=" + normal + "\r\nNormPos" + sized + "=" + normal
        + "\r\n\r\n[TEstiloForm]\r\nShowCmd=2";
    QCOMPARE(contents(), expected);
}

void FormPlacementTest::writeFailureIsReported()
{
    // A plain file stands where a folder would be needed, so the write fails whatever rights the
    // user running the test has.
    QFile blocker(path(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Mdi mdi;
    TLivroForm* form = mdi.open(QStringLiteral("blocker/placement.INI"));
    close(form);
    // The list is compared as a whole: the failure is reported once, and close() above has already
    // checked that it did not keep the window open.
    QCOMPARE(testsupport::TestApplication::instance().takeErrors(),
             QStringList{QStringLiteral("Unable to write to %1").arg(path(QStringLiteral("blocker/placement.INI")))});
}

void FormPlacementTest::savesAtDestructionOnlyWhenNeverSaved()
{
    Mdi mdi;
    TLivroForm* form = mdi.open();
    frameOf(form)->move(70, 80);
    // The program ends: the window is destroyed without being asked to close.
    delete frameOf(form);
    QVERIFY(contents().contains("\nNormPos=70,80,"));

    form = mdi.open();
    QPointer<QMdiSubWindow> frame = frameOf(form);
    // Not the close() helper, which would wait for the deletion. The file has to be changed
    // between the save on closing and the destruction of the window.
    frame->close();
    write("[TLivroForm]\nShowCmd=1\n");
    QTRY_VERIFY(frame.isNull());
    // The destructor would have put its own entries here if it had saved a second time.
    QCOMPARE(contents(), QByteArray("[TLivroForm]\nShowCmd=1\n"));
}

void FormPlacementTest::savesNothingBeforeRestoring()
{
    {
        // Showing, closing and destroying are all covered by this block; without restore() none of
        // them may create the file.
        TLivroForm form(iniName);
        form.show();
        form.close();
    }
    QVERIFY(!QFile::exists(path()));
}

void FormPlacementTest::topLevelWindow()
{
    {
        TLivroForm form(iniName);
        form.placement.restore();
        QVERIFY(form.isVisible());
        form.move(120, 90);
        // A window manager may carry out a move some time later, so the position is waited for. It
        // is the corner of the frame, title bar included, that is compared and saved.
        QTRY_COMPARE(form.frameGeometry().topLeft(), QPoint(120, 90));
        form.close();
    }
    QVERIFY(contents().contains("\nNormPos=120,90,"));
    TLivroForm form(iniName);
    form.placement.restore();
    QTRY_COMPARE(form.frameGeometry().topLeft(), QPoint(120, 90));
}

void FormPlacementTest::sectionIsTheClassName()
{
    Mdi mdi;
    QCOMPARE(mdi.open()->placement.section(), QStringLiteral("TLivroForm"));
    forms::TAutorForm autor;
    QCOMPARE(FormPlacement(&autor, iniName).section(), QStringLiteral("TAutorForm"));
}

void FormPlacementTest::savesUnderTheWindowsClassNotItsFrames()
{
    Mdi mdi;
    auto* form = new TEstiloForm;
    QMdiSubWindow* frame = mdi.area->addSubWindow(form);
    // Runs when the object is complete, so its class can be read as TEstiloForm here.
    form->placement.restore();
    frame->move(33, 44);
    // The TEstiloForm part is destroyed before the placement member saves. A name asked for only
    // then would be SharedFrame, which the last check rules out.
    delete frame;
    const QByteArray saved = contents();
    QVERIFY2(saved.startsWith("[TEstiloForm]\n"), saved.constData());
    QVERIFY(saved.contains("\nNormPos=33,44,"));
    QVERIFY(!saved.contains("SharedFrame"));
}

void FormPlacementTest::savesWhenTheProgramEnds()
{
    Mdi mdi;
    TLivroForm* form = mdi.open();
    frameOf(form)->move(90, 15);
    // Queued so that it fires once exec() is running; an exit() before that would have no effect.
    // The window is still open when the loop ends, so the save cannot come from closing it.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(contents().contains("\nNormPos=90,15,"));
    // Saved once: destroying the window afterwards writes nothing more.
    frameOf(form)->move(5, 5);
    delete frameOf(form);
    QVERIFY(contents().contains("\nNormPos=90,15,"));
}

void FormPlacementTest::farPositions_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QPoint>("position");
    // Qt's largest widget extent, 16777215, is the limit for a position in either direction.
    const int far = QWIDGETSIZE_MAX;
    QTest::newRow("near the largest number") << QByteArray("NormPos=2147483600,2147483600,2147483647,2147483647\n")
                                             << QPoint(far, far);
    QTest::newRow("the largest number") << QByteArray("NormPos=2147483647,10,0,0\n") << QPoint(far, 10);
    // The smallest int has no positive counterpart, so turning its sign around would overflow; the
    // expected result is the limit on the negative side.
    QTest::newRow("the smallest number") << QByteArray("NormPos=-2147483648,-2147483648,0,0\n") << QPoint(-far, -far);
    // One more than a 32-bit int can hold, so it counts as unreadable and gives 0, whereas
    // 2147483647 is still read and cut down to the limit.
    QTest::newRow("past the largest number") << QByteArray("NormPos=2147483648,20,0,0\n") << QPoint(0, 20);
}

// A far position opens the window as far as a window can stand, and what is
// saved then reads back the same.
void FormPlacementTest::farPositions()
{
    QFETCH(QByteArray, entries);
    QFETCH(QPoint, position);
    writeSection(entries);
    Mdi mdi;
    TLivroForm* form = mdi.open();
    QCOMPARE(frameOf(form)->pos(), position);
    close(form);
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
    // Opens a second window from what the first one saved. The numbers written for the limit must
    // be readable again and lead to the same place.
    QCOMPARE(mdi.open()->parentWidget()->pos(), position);
}

TOMARIL_TEST_MAIN(FormPlacementTest)
#include "tst_formplacement.moc"
