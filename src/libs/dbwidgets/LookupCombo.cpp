/*
 * Gives plain Escape the task of emptying the data field, and passes the key on when nothing was
 * there to clear.
 */
#include "LookupCombo.h"

#include <QKeyEvent>

namespace dbwidgets {

LookupCombo::LookupCombo(QWidget* parent)
    : LookupComboBase(8, parent)
{
}

void LookupCombo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (clearValue())
            event->accept();
        else
            event->ignore();
        return;
    }
    LookupComboBase::keyPressEvent(event);
}

} // namespace dbwidgets
