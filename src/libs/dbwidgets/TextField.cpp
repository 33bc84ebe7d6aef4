#include "TextField.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace dbwidgets {

bool changesText(const QKeyEvent& event)
{
    for (const QKeySequence::StandardKey key :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Delete, QKeySequence::Backspace,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::DeleteCompleteLine})
        if (event.matches(key))
            return true;
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
        return true;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace dbwidgets
