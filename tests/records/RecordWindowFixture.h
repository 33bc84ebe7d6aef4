#pragma once

// What the tests of the record windows share: a data folder with its data
// module, an MDI area with a command (menu item and toolbar button) that
// opens a window, the checks of closing and reopening a window, the test
// object that makes all this for each test, and a look at a window's
// controls. The checks stop at their first failing QCOMPARE/QVERIFY; a test
// that goes on after calling one returns if QTest::currentTestFailed().

#include <DataFolder.h>
#include <TestApplication.h>

#include <dbwidgets/DBNavigator.h>
#include <forms/FormLayout.h>
#include <forms/OpenOnceCommand.h>

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <utility>

namespace recordwindows {

// The order in which a command's controls are enabled again, as
// "button;menu item".
class EnablingOrder : public QObject {
public:
    EnablingOrder(QAction* menuItem, QToolButton* button)
    {
        connect(menuItem, &QAction::enabledChanged, this, [this](bool enabled) {
            if (enabled)
                m_steps << QStringLiteral("menu item");
        });
        if (button)
            button->installEventFilter(this);
    }

    QString take() { return std::exchange(m_steps, {}).join(u';'); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled())
            m_steps << QStringLiteral("button");
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList m_steps;
};

class Fixture {
public:
    // Window placement goes to a folder of the test's own, and the windows
    // get the program's font.
    static void useOwnConfiguration(const QTemporaryDir& folder)
    {
        qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
        forms::useWindowFont();
    }

    // Adds a test's own records to the sample folder before the data module
    // reads it.
    using Records = std::function<void(datafolder::DataFolder&)>;

    explicit Fixture(const QTemporaryDir& configuration, bool withToolbarButton, const Records& addRecords = {})
        : settingsFile(configuration.filePath(QStringLiteral("tomaril.INI")))
        , module(moduleOf(folder, addRecords))
        , area(std::make_unique<QMdiArea>())
        , menuItem(std::make_unique<QAction>())
        , button(withToolbarButton ? std::make_unique<QToolButton>() : nullptr)
    {
        QFile::remove(settingsFile);
        DataModulo = module.get();
        area->resize(800, 600);
        area->show();
        QApplication::setActiveWindow(area.get());
    }

    ~Fixture() { tearDown(); }

    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // Closes the windows and lets the data module go; answers the errors
    // shown so far.
    QStringList tearDown()
    {
        area.reset();
        DataModulo = nullptr;
        module.reset();
        return testsupport::TestApplication::instance().takeErrors();
    }

    OpenOnceCommand command() const { return {menuItem.get(), button.get()}; }

    // As the main window opens a window: creates it, then disables the command.
    template <typename Form> Form* open()
    {
        auto* form = new Form(area.get(), command());
        command().disable();
        area->setActiveSubWindow(frameOf(form));
        return form;
    }

    static QMdiSubWindow* frameOf(const QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }

    // Closes the window by its frame, as the close box does, and lets it go;
    // answers whether the frame, and the window with it, went.
    [[nodiscard]] static bool close(const QWidget* form)
    {
        const QPointer<QMdiSubWindow> frame = frameOf(form);
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !frame;
    }

    // Closing the window lets it go and enables the command's controls again
    // in `enablingOrder` (see EnablingOrder), as `order` saw them since it
    // began watching.
    void checkClosingEnablesCommand(const QWidget* form, EnablingOrder& order, const QString& enablingOrder) const
    {
        QVERIFY(close(form));
        QCOMPARE(order.take(), enablingOrder);
        QVERIFY(area->subWindowList().isEmpty());
    }

    void checkClosingEnablesCommand(const QWidget* form, const QString& enablingOrder) const
    {
        EnablingOrder order(menuItem.get(), button.get());
        checkClosingEnablesCommand(form, order, enablingOrder);
    }

    // Closing the window minimised records its placement under `section`, and
    // `reopen` brings it back minimised.
    void checkReopensMinimised(
        const QWidget* form, const QString& section, const std::function<QWidget*()>& reopen) const
    {
        frameOf(form)->showMinimized();
        QVERIFY(close(form));
        QFile settings(settingsFile);
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY2(settings.readAll().contains('[' + section.toUtf8() + ']'), qPrintable(section));
        QVERIFY(frameOf(reopen())->isMinimized());
    }

    template <typename Form> void checkReopensMinimised(const Form* form, const QString& section)
    {
        checkReopensMinimised(form, section, [this] { return open<Form>(); });
    }

    const QString settingsFile;
    datafolder::DataFolder folder;
    std::unique_ptr<TDataModulo> module;
    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<QAction> menuItem;
    std::unique_ptr<QToolButton> button;

private:
    static std::unique_ptr<TDataModulo> moduleOf(datafolder::DataFolder& folder, const Records& addRecords)
    {
        if (addRecords)
            addRecords(folder);
        return folder.makeModule();
    }
};

// The test object of a record window's tests: a configuration folder for
// the whole run, and a fresh Fixture for each test function. QtTest calls
// these slots by name; a test that needs more in init() or cleanup()
// declares its own and calls these from it.
class RecordWindowTest : public QObject {
    Q_OBJECT

protected:
    explicit RecordWindowTest(bool withToolbarButton, Fixture::Records addRecords = {})
        : m_withToolbarButton(withToolbarButton)
        , m_addRecords(std::move(addRecords))
    {
    }

protected Q_SLOTS:
    void initTestCase() { Fixture::useOwnConfiguration(m_configuration); }
    void init() { m_fixture = std::make_unique<Fixture>(m_configuration, m_withToolbarButton, m_addRecords); }
    void cleanup() { m_fixture.reset(); }

protected:
    QTemporaryDir m_configuration;
    std::unique_ptr<Fixture> m_fixture;

private:
    const bool m_withToolbarButton;
    const Fixture::Records m_addRecords;
};

template <typename Widget = QWidget> Widget* child(const QWidget* form, const QString& name)
{
    return form->findChild<Widget*>(name);
}

// The window's own controls (labels aside) in the order of its focus chain,
// from `start` round to it again.
inline QStringList focusChain(const QWidget* form, QWidget* start)
{
    QStringList names{start->objectName()};
    for (QWidget* widget = start->nextInFocusChain(); widget != start; widget = widget->nextInFocusChain())
        if (widget->parentWidget() == form && !qobject_cast<QLabel*>(widget))
            names << widget->objectName();
    return names;
}

// The navigator's visible buttons with their hints, in the order they stand.
inline QStringList visibleButtons(const dbwidgets::DBNavigator* navigator)
{
    QStringList buttons;
    for (const QAbstractButton* button : navigator->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(navigator))
            buttons << button->objectName() + u'=' + button->toolTip();
    return buttons;
}

inline void press(const dbwidgets::DBNavigator* navigator, dbwidgets::DBNavigator::Button kind)
{
    QTest::mouseClick(navigator->button(kind), Qt::LeftButton);
}

inline QStringList takeErrors()
{
    return testsupport::TestApplication::instance().takeErrors();
}

} // namespace recordwindows
