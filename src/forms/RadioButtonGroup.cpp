/*
 * Makes a set of radio buttons behave as one tab stop with arrow-key selection. Key presses on the
 * buttons pass through eventFilter, which hands plain arrows to step; step checks the neighbour,
 * the exclusive QButtonGroup unchecks the former button, and toggled then updates the tab stops
 * and emits selected.
 */
#include "RadioButtonGroup.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>

namespace forms {

RadioButtonGroup::RadioButtonGroup(std::initializer_list<QRadioButton*> tabOrder, QObject* parent)
    : QObject(parent)
    , m_buttons(tabOrder)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    for (QRadioButton* button : m_buttons) {
        m_group->addButton(button);
        button->installEventFilter(this);
    }
    connect(m_group, &QButtonGroup::buttonToggled, this, &RadioButtonGroup::toggled);
    updateTabStops();
}

void RadioButtonGroup::toggled(QAbstractButton* button, bool checked)
{
    // A change of selection arrives here twice, for the button unchecked and for the one checked;
    // only the latter emits selected.
    updateTabStops();
    if (checked)
        Q_EMIT selected(static_cast<QRadioButton*>(button));
}

// A click still gives an unselected button the focus, and with it the selection.
void RadioButtonGroup::updateTabStops()
{
    for (QRadioButton* button : m_buttons)
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioButtonGroup::step(QRadioButton* from, int by)
{
    const auto at = std::find(m_buttons.begin(), m_buttons.end(), from);
    const int count = int(m_buttons.size());
    // Adding count keeps the left operand from going negative: with three buttons, a step back
    // from 0 gives (0 - 1 + 3) % 3 = 2, and a step on from 2 gives 0.
    const int index = (int(at - m_buttons.begin()) + by + count) % count;
    QRadioButton* to = m_buttons[std::size_t(index)];
    to->setFocus(Qt::TabFocusReason);
    to->setChecked(true);
}

bool RadioButtonGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrows with Ctrl, Alt or Meta are left to other handlers; Shift does not prevent a step.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QObject::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        step(static_cast<QRadioButton*>(watched), 1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        step(static_cast<QRadioButton*>(watched), -1);
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace forms
