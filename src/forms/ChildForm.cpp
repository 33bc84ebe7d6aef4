#include "ChildForm.h"

#include <dataset/Errors.h>
#include "FormLayout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// New windows step down and right from the area's corner, as far as ten steps.
constexpr int cascadeStep = 24;
constexpr int cascadeSteps = 10;

// Moves the focus on from the window's focused control to the next control
// of that window that takes it by Tab, wrapping from the last to the first,
// and swallows the Enter.
class EnterKeyRule : public QObject {
public:
    explicit EnterKeyRule(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return QObject::eventFilter(watched, event);
        focusNextTabStop();
        return true;
    }

private:
    bool isTabStop(const QWidget* widget) const
    {
        return m_window->isAncestorOf(widget) && widget->isEnabled() && widget->isVisibleTo(m_window)
            && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy();
    }

    void focusNextTabStop() const
    {
        QWidget* current = m_window->focusWidget();
        if (!current)
            return;
        for (QWidget* next = current->nextInFocusChain(); next != current; next = next->nextInFocusChain()) {
            if (isTabStop(next)) {
                next->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }

    QWidget* m_window;
};

// A click anywhere on an inactive window (its title bar, a label, an empty
// spot, a button that takes no focus) makes it the active window and brings
// it to the front, as a click on an edit does, while the frame itself still
// takes no focus. It watches the whole application, since the controls that
// take the click are many and the title bar is the frame's own.
class ActivateOnClick : public QObject {
public:
    ActivateOnClick(QMdiSubWindow* frame, QMdiArea* area)
        : QObject(frame)
        , m_frame(frame)
        , m_area(area)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && !isActive()) {
            const auto* widget = static_cast<const QWidget*>(watched);
            if (widget == m_frame || m_frame->isAncestorOf(widget))
                m_area->setActiveSubWindow(m_frame);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool isActive() const { return m_area->activeSubWindow() == m_frame; }

    QMdiSubWindow* m_frame;
    QMdiArea* m_area;
};

} // namespace

ChildForm::ChildForm(QMdiArea* area, const OpenOnceCommand& command, const Design& design)
    : QWidget(nullptr)
    , m_area(area)
    , m_command(command)
    , m_icon(design.icon)
    , FormPlacement1(this, QStringLiteral("tomaril.INI"))
{
    setObjectName(QLatin1String(design.name));
    setWindowTitle(design.caption);
    setFont(forms::windowFont());
    setFixedSize(design.clientSize);
}

void ChildForm::showChild()
{
    const int step = int(m_area->subWindowList().size()) % cascadeSteps;
    QMdiSubWindow* frame = m_area->addSubWindow(this, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                           | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                           | Qt::WindowCloseButtonHint);
    frame->setWindowIcon(QIcon(m_icon));
    // A click on a control that takes no focus (a navigator button) must not
    // give the focus to the frame: the edit would write its text too early,
    // and a text the field refuses would be lost before the post fails.
    frame->setFocusPolicy(Qt::NoFocus);
    new ActivateOnClick(frame, m_area);
    frame->setFixedSize(frame->sizeHint());
    frame->move(step * cascadeStep, step * cascadeStep);
    FormPlacement1.restore();
    dataset::guarded([this] { FormShow(); });
}

void ChildForm::useEnterKeyRule(std::initializer_list<QWidget*> inputs)
{
    auto* rule = new EnterKeyRule(this);
    for (QWidget* input : inputs)
        input->installEventFilter(rule);
}

void ChildForm::closeEvent(QCloseEvent* event)
{
    m_command.enable();
    bool closed = false;
    dataset::guarded([&] {
        FormClose();
        closed = true;
    });
    if (!closed) {
        // The window stays, so its command stays taken.
        m_command.disable();
        event->ignore();
        return;
    }
    event->accept();
}
