/*
 * Opens a small probe window derived from ChildForm inside a real QMdiArea and checks how it
 * opens, cascades, closes, handles Enter, keeps its placement and is activated by clicks. Before
 * each test init() removes the settings file and builds a new area, menu action and tool button;
 * open() then creates the probe and disables that pair. The probe's handlers write to a shared
 * string list, which outlives the window. Tests that close a window deliver the deferred deletes
 * themselves, because no event loop runs between their steps.
 */
#include <TestApplication.h>

#include <forms/ChildForm.h>
#include <forms/FormLayout.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// A small window on the shared frame: four edits (the third disabled), a
// panel that takes no focus, and a button.
class TProbeForm : public ChildForm {
    Q_OBJECT

public:
    TProbeForm(QMdiArea* area, const OpenOnceCommand& command, bool failClosing = false)
        : ChildForm(area, command, {"ProbeForm", QStringLiteral("Sonda"), {300, 120}, QStringLiteral(":/icons/tomaril.svg")})
        , m_command(command)
        , m_failClosing(failClosing)
    {
        // The size is read before the new edit is appended, so the tops are 10, 32, 54 and 76: one
        // pixel between edits 21 high.
        for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"})
            edits << forms::place(new QLineEdit(this), name, {10, 10 + 22 * int(edits.size()), 100, 21});
        edits[2]->setEnabled(false);
        // Created between Edit4 and the button, so it also lies between them in Qt's default focus
        // chain, which follows creation order.
        forms::place(new QWidget(this), "Panel1", {150, 10, 50, 50})->setFocusPolicy(Qt::NoFocus);
        button = forms::place(new QPushButton(QStringLiteral("OK"), this), "BitBtn1", {150, 80, 75, 25});
        useEnterKeyRule({edits[0], edits[1], edits[2], edits[3]});
        // Comes last, when the children and members exist. The call is made from this constructor,
        // so a virtual FormShow() resolves to the override below; during the base constructor it
        // would not.
        showChild();
    }

    QList<QLineEdit*> edits;
    QPushButton* button;
    // What the window's handlers saw, kept where a test can read it after the window is gone.
    const std::shared_ptr<QStringList> seen = std::make_shared<QStringList>();

protected:
    void FormShow() override { *seen << QStringLiteral("show"); }
    // Notes whether the menu action is enabled at the moment the handler runs, which shows the
    // order of the closing steps. The note is made before the exception, so a failed closing is
    // recorded too.
    void FormClose() override
    {
        *seen << QStringLiteral("close, command %1").arg(m_command.menuItem->isEnabled() ? "enabled" : "disabled");
        if (m_failClosing)
            throw dataset::DatabaseError(QStringLiteral("cannot close"));
    }

private:
    // The probe's own copy, read by FormClose(). Its pointers must stay valid until the window is
    // gone.
    OpenOnceCommand m_command;
    bool m_failClosing;
};

} // namespace

class ChildFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase() once, and init() and cleanup() around each test and each of its
    // data rows. A slot ending in _data supplies the rows for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void opensAsFixedChildOfTheArea();
    void newWindowsCascade();
    void closingEnablesTheCommandFirstAndDestroys();
    void failedClosingKeepsWindowAndCommand();
    void enterKeyRule_data();
    void enterKeyRule();
    void placementKeptBetweenOpenings();
    void minimisedWindowOpensMinimised();
    void clickAnywhereActivates_data();
    void clickAnywhereActivates();

private:
    TProbeForm* open(bool failClosing = false);

    // One folder serves the whole run, so only the removal in init() separates the tests'
    // settings.
    QTemporaryDir m_config;
    std::unique_ptr<QMdiArea> m_area;
    std::unique_ptr<QAction> m_item;
    std::unique_ptr<QToolButton> m_button;
};

void ChildFormTest::initTestCase()
{
    // Must be set before a window reads or writes settings, so that they go to the temporary
    // folder and not to the user's own.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    forms::useWindowFont();
}

void ChildFormTest::init()
{
    // A placement stored by an earlier test would otherwise decide where the next window opens.
    // The result is ignored, since the file need not exist.
    QFile::remove(m_config.filePath(QStringLiteral("tomaril.INI")));
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(800, 600);
    m_area->show();
    // Focus and activation inside the area depend on its top-level window being active.
    QApplication::setActiveWindow(m_area.get());
    m_item = std::make_unique<QAction>();
    m_button = std::make_unique<QToolButton>();
}

void ChildFormTest::cleanup()
{
    // The area goes first because it destroys its open windows, whose command still points to the
    // action and the button.
    m_area.reset();
    m_item.reset();
    m_button.reset();
    testsupport::TestApplication::instance().takeErrors();
}

// The command is disabled after construction, and nothing here checks it first, so a test may open
// several windows in a row. The window belongs to its frame in the area; callers must not delete
// it.
TProbeForm* ChildFormTest::open(bool failClosing)
{
    const OpenOnceCommand command{m_item.get(), m_button.get()};
    auto* form = new TProbeForm(m_area.get(), command, failClosing);
    command.disable();
    return form;
}

void ChildFormTest::opensAsFixedChildOfTheArea()
{
    TProbeForm* form = open();
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QVERIFY(frame);
    QCOMPARE(m_area->subWindowList(), QList<QMdiSubWindow*>{frame});
    QVERIFY(frame->isVisible());
    QCOMPARE(form->size(), QSize(300, 120));
    // Equal limits mean that the user can't resize the frame. The 300 by 120 above is the form's
    // own size, without title bar and borders.
    QCOMPARE(frame->minimumSize(), frame->maximumSize());
    QCOMPARE(frame->windowTitle(), QStringLiteral("Sonda"));
    QVERIFY(!frame->windowIcon().isNull());
    QVERIFY(!(frame->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(*form->seen, QStringList{QStringLiteral("show")});
    QCOMPARE(form->font().pixelSize(), 11);
}

void ChildFormTest::newWindowsCascade()
{
    const QPoint first = open()->parentWidget()->pos();
    const QPoint second = open()->parentWidget()->pos();
    QVERIFY(second.x() > first.x());
    // Only equal steps to the right and down are required; the size of the step is left open.
    QCOMPARE(second.x() - first.x(), second.y() - first.y());
}

void ChildFormTest::closingEnablesTheCommandFirstAndDestroys()
{
    TProbeForm* form = open();
    // QPointer turns null when its object is destroyed, so both can be tested after the closing,
    // where plain pointers would dangle.
    QPointer<QWidget> frame = form->parentWidget();
    const QPointer<TProbeForm> probe = form;
    const std::shared_ptr<const QStringList> seen = form->seen; // outlives the window
    QVERIFY(!m_item->isEnabled() && !m_button->isEnabled());
    frame->close();
    // Objects released with deleteLater() wait for an event loop. Without this call both pointers
    // would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frame);
    QVERIFY(!probe);
    QCOMPARE(*seen, (QStringList{QStringLiteral("show"), QStringLiteral("close, command enabled")}));
    QVERIFY(m_item->isEnabled() && m_button->isEnabled());
    QVERIFY(m_area->subWindowList().isEmpty());
}

void ChildFormTest::failedClosingKeepsWindowAndCommand()
{
    TProbeForm* form = open(true);
    QPointer<QWidget> frame = form->parentWidget();
    frame->close();
    // Delivered here as well, so that a deletion queued in spite of the failed closing would show
    // in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(frame && frame->isVisible());
    QVERIFY(!m_item->isEnabled() && !m_button->isEnabled());
    QCOMPARE(testsupport::TestApplication::instance().takeErrors(), QStringList{QStringLiteral("cannot close")});
}

void ChildFormTest::enterKeyRule_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("to the next edit") << 0 << "Edit2";
    // From Edit2, index 1, the next in line is the disabled Edit3, so the focus must land on
    // Edit4.
    QTest::newRow("past the disabled edit") << 1 << "Edit4";
    QTest::newRow("past the panel to the button") << 3 << "BitBtn1";
}

void ChildFormTest::enterKeyRule()
{
    QFETCH(int, from);
    QFETCH(QString, to);
    TProbeForm* form = open();
    m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
    form->edits[from]->setFocus();
    QSignalSpy returned(form->edits[from], &QLineEdit::returnPressed);
    QTest::keyClick(form->edits[from], Qt::Key_Return);
    QVERIFY(form->focusWidget());
    QCOMPARE(form->focusWidget()->objectName(), to);
    // The edit must not see the key as its own: Enter only moves the focus.
    QCOMPARE(returned.count(), 0);
}

void ChildFormTest::placementKeptBetweenOpenings()
{
    TProbeForm* form = open();
    QWidget* frame = form->parentWidget();
    frame->move(123, 45);
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The first window is already destroyed, so the position must have been kept outside it.
    QCOMPARE(open()->parentWidget()->pos(), QPoint(123, 45));
}

void ChildFormTest::minimisedWindowOpensMinimised()
{
    TProbeForm* form = open();
    form->parentWidget()->showMinimized();
    form->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(open()->parentWidget()->isMinimized());
}

void ChildFormTest::clickAnywhereActivates_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("the title bar") << "title bar";
    QTest::newRow("a label") << "Label1";
    QTest::newRow("a panel") << "Panel1";
    QTest::newRow("an empty spot") << "empty spot";
}

// A real click on an inactive window, on a part that takes no focus, makes
// it the active window and brings it in front of the other.
void ChildFormTest::clickAnywhereActivates()
{
    QFETCH(QString, where);
    TProbeForm* first = open();
    auto* firstFrame = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    auto* label = forms::place(new QLabel(QStringLiteral("Nome"), first), "Label1", {10, 100, 60, 15});
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    label->show();
    TProbeForm* second = open();
    auto* secondFrame = qobject_cast<QMdiSubWindow*>(second->parentWidget());
    secondFrame->move(420, 300);
    m_area->setActiveSubWindow(secondFrame);
    second->edits[0]->setFocus();
    QCOMPARE(m_area->activeSubWindow(), secondFrame);
    // The starting point: the second window is active and on top. StackingOrder lists from the
    // bottom up, so the last entry is the front one.
    QCOMPARE(m_area->subWindowList(QMdiArea::StackingOrder).last(), secondFrame);

    // The form's y inside the frame is the height above it, so half of it falls in the title bar.
    // The empty spot at x 260 lies right of the edits, the panel and the button, which ends at
    // 225. Other rows name a child to look up.
    if (where == QLatin1String("title bar"))
        QTest::mouseClick(firstFrame, Qt::LeftButton, {}, QPoint(firstFrame->width() / 3, first->y() / 2));
    else if (where == QLatin1String("empty spot"))
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(260, 40));
    else
        QTest::mouseClick(first->findChild<QWidget*>(where), Qt::LeftButton);

    QCOMPARE(m_area->activeSubWindow(), firstFrame);
    QCOMPARE(m_area->subWindowList(QMdiArea::StackingOrder).last(), firstFrame);
    QVERIFY(!second->edits[0]->hasFocus());
}

TOMARIL_TEST_MAIN(ChildFormTest)
#include "tst_childform.moc"
