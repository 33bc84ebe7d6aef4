/*
 * Sets one field name as both the key and the shown text of a look-up combo, and stops Enter
 * before the base class sees it.
 */
#include "DBLookupComboBox.h"

#include <QKeyEvent>

namespace dbwidgets {

DBLookupComboBox::DBLookupComboBox(QWidget* parent)
    : LookupComboBase(7, parent)
{
}

void DBLookupComboBox::setListField(const QString& name)
{
    setKeyField(name);
    setDisplayField(name);
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    LookupComboBase::keyPressEvent(event);
}

} // namespace dbwidgets
