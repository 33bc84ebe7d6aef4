#pragma once

// What the tests of the record windows share: a data folder with its data
// module, an MDI area with a command (menu item and toolbar button) that
// opens a window, and a look at a window's controls.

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
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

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

    explicit Fixture(const QTemporaryDir& configuration, bool withToolbarButton)
        : module(folder.makeModule())
        , area(std::make_unique<QMdiArea>())
        , menuItem(std::make_unique<QAction>())
        , button(withToolbarButton ? std::make_unique<QToolButton>() : nullptr)
    {
        QFile::remove(configuration.filePath(QStringLiteral("tomaril.INI")));
        DataModulo = module.get();
        area->resize(800, 600);
        area->show();
        QApplication::setActiveWindow(area.get());
    }

    ~Fixture()
    {
        area.reset();
        DataModulo = nullptr;
        testsupport::TestApplication::instance().takeErrors();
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

    // Closes the window by its frame, as the close box does, and lets it go.
    static void close(const QWidget* form)
    {
        frameOf(form)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    datafolder::DataFolder folder;
    std::unique_ptr<TDataModulo> module;
    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<QAction> menuItem;
    std::unique_ptr<QToolButton> button;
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
