/*
 * Switches both controls together; button may be null, but menuItem is used unchecked and must be
 * set.
 */
#include "OpenOnceCommand.h"

#include <QAction>
#include <QToolButton>

void OpenOnceCommand::disable() const
{
    menuItem->setEnabled(false);
    if (button)
        button->setEnabled(false);
}

void OpenOnceCommand::enable() const
{
    if (button)
        button->setEnabled(true);
    menuItem->setEnabled(true);
}
