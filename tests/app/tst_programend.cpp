#include "DataFolder.h"

#include <BoxAnswerer.h>
#include <TestApplication.h>

#include <app/StartUp.h>
#include <records/Clientes.h>
#include <shell/Principal.h>

#include <QAction>
#include <QFile>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The sections of an INI file, in their order.
QStringList sectionsOf(const QByteArray& ini)
{
    QStringList sections;
    const QRegularExpression header(QStringLiteral("^\\[(.*)\\]\\r?$"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : header.globalMatch(QString::fromUtf8(ini)))
        sections << match.captured(1);
    return sections;
}

QWidget* borrowerFrame()
{
    auto* form = PrincipalForm->findChild<TClientesForm*>();
    return form ? form->parentWidget() : nullptr;
}

// Runs the program in `directory`; `whileRunning` runs once its main window
// is up and is expected to end it. Gives up after a while with -1.
int runProgram(const QString& directory, const std::function<void()>& whileRunning)
{
    datafolder::CurrentDirectory here(directory);
    StartUp startUp;
    QTimer::singleShot(0, qApp, whileRunning);
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(-1); });
    return startUp.run();
}

} // namespace

// How the program ends, seen through what it leaves behind.
class ProgramEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void placementKeptThroughEveryWayOut_data();
    void placementKeptThroughEveryWayOut();

private:
    QTemporaryDir m_config;
};

void ProgramEndTest::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void ProgramEndTest::placementKeptThroughEveryWayOut_data()
{
    QTest::addColumn<QString>("wayOut");
    QTest::newRow("\"&Termina\" answered OK") << "Termina1";
    QTest::newRow("the \"Termina\" button answered OK") << "ToolbarButton9710";
    QTest::newRow("the main window's close box") << "close box";
}

// The borrower window is open when the program ends: its placement goes
// under its own section, and the next run opens it where it stood.
void ProgramEndTest::placementKeptThroughEveryWayOut()
{
    QFETCH(QString, wayOut);
    const QString iniPath = m_config.filePath(QStringLiteral("tomaril.INI"));
    QFile::remove(iniPath);
    datafolder::DataFolder folder;
    testsupport::BoxAnswerer answers;
    if (wayOut != QLatin1String("close box"))
        answers.ok();
    const int ended = runProgram(folder.files.directory(), [&] {
        PrincipalForm->Clientes1->trigger();
        borrowerFrame()->move(111, 77);
        if (wayOut == QLatin1String("Termina1"))
            PrincipalForm->findChild<QAction*>(wayOut)->trigger();
        else if (wayOut == QLatin1String("ToolbarButton9710"))
            PrincipalForm->ToolbarButton9710->click();
        else
            PrincipalForm->close();
    });
    QCOMPARE(ended, 0);
    QCOMPARE(answers.pendingAnswers(), 0);
    QFile ini(iniPath);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray saved = ini.readAll();
    QCOMPARE(sectionsOf(saved), QStringList{QStringLiteral("TClientesForm")});
    QVERIFY2(saved.contains("\nNormPos=111,77,"), saved.constData());

    QPoint reopenedAt;
    QCOMPARE(runProgram(folder.files.directory(),
                        [&] {
                            PrincipalForm->Clientes1->trigger();
                            reopenedAt = borrowerFrame()->pos();
                            QCoreApplication::exit(0);
                        }),
             0);
    QCOMPARE(reopenedAt, QPoint(111, 77));
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
}

TOMARIL_TEST_MAIN(ProgramEndTest)
#include "tst_programend.moc"
