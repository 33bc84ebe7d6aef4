#pragma once

// The controls the record windows are made of, at their design positions:
// data-aware edits with a label before them, and a navigator, either on a
// panel along the window's top or directly on the window.

#include <dbwidgets/DBNavigator.h>

#include <QPoint>
#include <QString>

#include <initializer_list>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace dataset {
class DataSource;
}
namespace dbwidgets {
class DBEdit;
}

namespace records {

// A data-aware edit, 21 pixels high, showing `field` of `source`.
dbwidgets::DBEdit* addDBEdit(
    QWidget* parent, const char* name, QPoint topLeft, int width, dataset::DataSource& source, const QString& field);

// A label sized to its text, on the control's row, ending 5 pixels to its left.
QLabel* addLabelBefore(QWidget* parent, const char* name, const QString& text, const QWidget* control);

// A panel with a raised edge and no caption across the top of the window,
// `height` pixels high; it takes no focus.
QFrame* addTopPanel(QWidget* window, int height);

// A navigator on `source` showing `buttons`: given a `height`, a strip that
// high along the top of `parent` (a window); without one, filling the inside
// of `parent` (a panel).
dbwidgets::DBNavigator* addNavigator(QWidget* parent, dataset::DataSource& source,
    dbwidgets::DBNavigator::Buttons buttons, bool confirmDelete, int height = 0);

// A search button: the pointing hand and the hint "Clique aqui para efetuar
// uma busca"; Enter on it, focused, presses it.
QPushButton* addSearchButton(QWidget* parent, const char* name, const QRect& geometry);

// Every navigator button, as the windows that browse their table show them.
constexpr dbwidgets::DBNavigator::Buttons allNavigatorButtons = dbwidgets::DBNavigator::First
    | dbwidgets::DBNavigator::Prior | dbwidgets::DBNavigator::Next | dbwidgets::DBNavigator::Last
    | dbwidgets::DBNavigator::Insert | dbwidgets::DBNavigator::Delete | dbwidgets::DBNavigator::Edit
    | dbwidgets::DBNavigator::Post | dbwidgets::DBNavigator::Cancel;

// Puts the controls into the window's tab order one after the other. A
// control that takes no focus cannot be placed so: it keeps the place it
// was made in.
void setTabOrder(std::initializer_list<QWidget*> controls);

} // namespace records
