// The application's error box: what escapes a user action is shown once,
// with the application's title and an error icon; an Abort stays silent.
#include <BoxAnswerer.h>

#include <app/Application.h>

#include <dataset/Errors.h>

#include <QEvent>
#include <QLocale>
#include <QTest>

#include <stdexcept>

using testsupport::BoxAnswerer;

// The error column carries a std::exception_ptr inside a QVariant, so QTest::addColumn and QFETCH
// need the type declared to the meta-type system.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// An object whose event handler fails, as a slot or a handler of the program might.
class FailingObject : public QObject {
public:
    // Throws on User events alone and hands the rest to QObject. The exception leaves through Qt's
    // dispatch, so whatever shows it has to catch it above this handler.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw dataset::DatabaseError(QStringLiteral("Livro: Cannot perform this operation on a closed dataset"));
        return QObject::event(event);
    }
};

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void errorBoxShowsTheError_data();
    void errorBoxShowsTheError();
    void abortIsSilent();
    void errorEscapingAnEventHandlerIsShown();

private:
    std::unique_ptr<BoxAnswerer> m_boxes;
};

void ApplicationTest::init()
{
    m_boxes = std::make_unique<BoxAnswerer>();
}

void ApplicationTest::cleanup()
{
    // Runs after every data row. A box nobody queued an answer for, or a queued answer no box used
    // up, fails the row here even when the test body passed.
    QCOMPARE(m_boxes->unexpected(), 0);
    QCOMPARE(m_boxes->pendingAnswers(), 0);
    m_boxes.reset();
}

void ApplicationTest::errorBoxShowsTheError_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("text");

    QTest::newRow("engine error") << "Tomaril"
                                  << std::make_exception_ptr(dataset::DatabaseError(
                                         QStringLiteral("Cannot open table Livro (/dados/Livro.DB): file not found.")))
                                  << "Cannot open table Livro (/dados/Livro.DB): file not found.";
    QTest::newRow("other error, other title") << "Biblioteca da Vila"
                                              << std::make_exception_ptr(std::runtime_error("Disco cheio"))
                                              << "Disco cheio";
    // An int has no what() to read, so this row expects the fixed fallback text.
    QTest::newRow("not a std::exception") << "Tomaril" << std::make_exception_ptr(42) << "Erro desconhecido.";
}

void ApplicationTest::errorBoxShowsTheError()
{
    QFETCH(QString, title);
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, text);

    // The title is set per row because the box is expected to take it from the application name.
    // The second row's other name rules out a fixed title.
    QCoreApplication::setApplicationName(title);
    // The answer is queued first: the box is modal, and reportError comes back only once it has
    // been answered.
    m_boxes->ok();
    dataset::reportError(error);

    const QList<BoxAnswerer::SeenBox> seen = m_boxes->takeSeen();
    // QCOMPARE leaves the function on a mismatch, so first() below is reached only with exactly
    // one box in the list.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().title, title);
    QCOMPARE(seen.first().text, text);
    QCOMPARE(seen.first().icon, QMessageBox::Critical);
    QCOMPARE(seen.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(seen.first().modal);
}

void ApplicationTest::abortIsSilent()
{
    // Abort is tried by both routes: thrown inside guarded, and handed directly to reportError. No
    // answer is queued, as no box may appear.
    dataset::guarded([] { throw dataset::Abort(); });
    dataset::reportError(std::make_exception_ptr(dataset::Abort()));
    QVERIFY(m_boxes->takeSeen().isEmpty());
}

void ApplicationTest::errorEscapingAnEventHandlerIsShown()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tomaril"));
    FailingObject failing;
    // Two answers for two failures, one for the sent event and one for the posted event.
    m_boxes->ok().ok();

    // This event may live on the stack because sendEvent does not take ownership. The posted one
    // is on the heap because the event queue deletes it after delivery.
    QEvent sent(QEvent::User);
    // The handler threw before it could return true, so the send has to report the event as not
    // handled.
    QVERIFY(!QCoreApplication::sendEvent(&failing, &sent));
    // The program carries on: the next event reaches its handler through the event loop.
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    const QList<BoxAnswerer::SeenBox> seen = m_boxes->takeSeen();
    QCOMPARE(seen.size(), 2);
    for (const BoxAnswerer::SeenBox& box : seen) {
        QCOMPARE(box.title, QStringLiteral("Tomaril"));
        QCOMPARE(box.text, QStringLiteral("Livro: Cannot perform this operation on a closed dataset"));
        QCOMPARE(box.icon, QMessageBox::Critical);
    }
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
