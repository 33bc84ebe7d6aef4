// Confirma and Mensagem, through the real message boxes.
#include <BoxAnswerer.h>
#include <TestApplication.h>

#include <data/Rotinas.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

using testsupport::BoxAnswerer;

// addColumn and QFETCH hand values over by meta-type, so the answer type needs this declaration to
// travel as a data column.
Q_DECLARE_METATYPE(BoxAnswerer::Answer)

namespace {

// Notes where each message box comes up and who owns it.
class BoxPlacement : public QObject {
public:
    // The boxes are created inside the functions under test, which give no pointer to them. A
    // filter on the application sees them all the same.
    BoxPlacement() { qApp->installEventFilter(this); }
    ~BoxPlacement() override { qApp->removeEventFilter(this); }

    QPointer<QWidget> parent;
    QPoint centre;
    // Counts show events, so a box hidden and shown again would count twice.
    int shown = 0;

protected:
    // Only looks on: the base class result lets the event go on to the box.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                ++shown;
                parent = box->parentWidget();
                // The box takes its place once it is shown.
                QTimer::singleShot(0, this, [this, box = QPointer<QMessageBox>(box)] {
                    // The box may be gone before the timer fires. The QPointer is then null and
                    // centre keeps its earlier value.
                    if (box)
                        centre = box->frameGeometry().center();
                });
            }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Each test queues an answer in m_boxes, calls the function, which returns once its box is closed,
// and then checks the record of the box seen. The answer has to be queued first, as the test gets
// no turn while the box is up.
class RotinasTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void confirmaAnswers_data();
    void confirmaAnswers();
    void confirmaIsModalOverTheActiveWindow();
    void mensagemIsClosedEveryWay_data();
    void mensagemIsClosedEveryWay();

private:
    std::unique_ptr<BoxAnswerer> m_boxes;
};

// Runs before every data row too, so the application name that mensagemIsClosedEveryWay changes is
// back to "Tomaril" for the next one.
void RotinasTest::init()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tomaril"));
    m_boxes = std::make_unique<BoxAnswerer>();
}

void RotinasTest::cleanup()
{
    QCOMPARE(m_boxes->unexpected(), 0);
    QCOMPARE(m_boxes->pendingAnswers(), 0);
    m_boxes.reset();
}

void RotinasTest::confirmaAnswers_data()
{
    QTest::addColumn<BoxAnswerer::Answer>("answer");
    QTest::addColumn<bool>("result");

    QTest::newRow("OK") << BoxAnswerer::Answer::click(QMessageBox::Ok) << true;
    QTest::newRow("Enter") << BoxAnswerer::Answer::press(Qt::Key_Return) << true;
    QTest::newRow("Cancel") << BoxAnswerer::Answer::click(QMessageBox::Cancel) << false;
    QTest::newRow("Esc") << BoxAnswerer::Answer::press(Qt::Key_Escape) << false;
    QTest::newRow("close box") << BoxAnswerer::Answer::closeBox() << false;
}

void RotinasTest::confirmaAnswers()
{
    QFETCH(BoxAnswerer::Answer, answer);
    QFETCH(bool, result);

    m_boxes->answer(answer);
    QCOMPARE(Confirma(QStringLiteral("Deseja sair do TOMARIL?")), result);

    // Taken once and kept, since the checks below read the same record. The size comes first
    // because first() needs a non-empty list, and a failed QCOMPARE leaves the function.
    const QList<BoxAnswerer::SeenBox> seen = m_boxes->takeSeen();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().title, QStringLiteral("ATENÇÃO"));
    QCOMPARE(seen.first().text, QStringLiteral("Deseja sair do TOMARIL?"));
    QCOMPARE(seen.first().icon, QMessageBox::Warning);
    QCOMPARE(seen.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(seen.first().defaultButton, QMessageBox::Ok);
    QVERIFY(seen.first().modal);
}

void RotinasTest::confirmaIsModalOverTheActiveWindow()
{
    QWidget window;
    window.show();
    window.activateWindow();
    // The box is expected to take the active window as its parent, so the call has to wait until
    // the window system has made this one active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    BoxPlacement placement;

    m_boxes->ok();
    QVERIFY(Confirma(QStringLiteral("Confirma Exclusão?")));
    QCOMPARE(placement.shown, 1);
    QCOMPARE(placement.parent.data(), &window);
    QVERIFY(m_boxes->takeSeen().first().modal);
    // Activation returns through the event loop after the box closes, so the check is repeated
    // until it holds or times out.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

void RotinasTest::mensagemIsClosedEveryWay_data()
{
    QTest::addColumn<BoxAnswerer::Answer>("answer");
    QTest::addColumn<QString>("title");

    QTest::newRow("OK") << BoxAnswerer::Answer::click(QMessageBox::Ok) << "Tomaril";
    QTest::newRow("Enter") << BoxAnswerer::Answer::press(Qt::Key_Return) << "Tomaril";
    QTest::newRow("Esc") << BoxAnswerer::Answer::press(Qt::Key_Escape) << "Tomaril";
    QTest::newRow("close box") << BoxAnswerer::Answer::closeBox() << "Tomaril";
    // Shows that the title follows the application name and is not a fixed text.
    QTest::newRow("another title") << BoxAnswerer::Answer::click(QMessageBox::Ok) << "Biblioteca da Vila";
}

void RotinasTest::mensagemIsClosedEveryWay()
{
    QFETCH(BoxAnswerer::Answer, answer);
    QFETCH(QString, title);

    QCoreApplication::setApplicationName(title);
    QWidget window;
    // The centre of this window is at (109, 59), well away from the middle of an ordinary screen,
    // so a box centred on its parent would fail the last check.
    window.setGeometry(10, 10, 200, 100);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    BoxPlacement placement;

    m_boxes->answer(answer);
    Mensagem(QStringLiteral("Não existem livros para serem retirados."));

    const QList<BoxAnswerer::SeenBox> seen = m_boxes->takeSeen();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().title, title);
    QCOMPARE(seen.first().text, QStringLiteral("Não existem livros para serem retirados."));
    QCOMPARE(seen.first().icon, QMessageBox::NoIcon);
    // QCOMPARE needs both sides of one type, and a single button is a plain enum value, not a flag
    // set.
    QCOMPARE(seen.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(seen.first().modal);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Two pixels of slack in total allow for halving odd sizes, for example one pixel off in each
    // direction.
    QVERIFY2((placement.centre - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("box centred at %1,%2").arg(placement.centre.x()).arg(placement.centre.y())));
}

TOMARIL_TEST_MAIN(RotinasTest)
#include "tst_rotinas.moc"
