/*
 * Makes and places the controls that the record windows share. Each new control gets a parent,
 * which owns and deletes it, so callers may keep the returned pointer without freeing it. Labels
 * and navigators are measured from existing widgets, so those need their final geometry first.
 */
#include "RecordControls.h"

#include <dbwidgets/DBEdit.h>
#include <forms/FormLayout.h>

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace records {

namespace {

constexpr int editHeight = 21;
constexpr int labelGap = 5;

} // namespace

dbwidgets::DBEdit* addDBEdit(
    QWidget* parent, const char* name, QPoint topLeft, int width, dataset::DataSource& source, const QString& field)
{
    auto* edit = forms::place(new dbwidgets::DBEdit(parent), name, {topLeft, QSize(width, editHeight)});
    edit->setDataSource(&source);
    edit->setDataField(field);
    return edit;
}

QLabel* addLabelBefore(QWidget* parent, const char* name, const QString& text, const QWidget* control)
{
    // Made without a position, because the move below needs the label's own size.
    QLabel* label = forms::addLabel(parent, name, text, {});
    const QRect row = control->geometry();
    // For an edit at (64, 48), 21 high, and a label of 30 by 13: left is 64 - 5 - 30 = 29, top is
    // 48 + (21 - 13) / 2 = 52.
    label->move(row.left() - labelGap - label->width(), row.top() + (row.height() - label->height()) / 2);
    return label;
}

QFrame* addTopPanel(QWidget* window, int height)
{
    // Takes the window's width at this moment, so the window must have its size already.
    auto* panel = forms::place(new QFrame(window), "Panel1", {0, 0, window->width(), height});
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setFocusPolicy(Qt::NoFocus);
    return panel;
}

QPushButton* addSearchButton(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* button = forms::addGlyphButton(parent, name, {}, QStringLiteral(":/icons/mao.svg"), geometry);
    button->setToolTip(QStringLiteral("Clique aqui para efetuar uma busca"));
    button->setAutoDefault(true);
    return button;
}

dbwidgets::DBNavigator* addNavigator(QWidget* parent, dataset::DataSource& source,
    dbwidgets::DBNavigator::Buttons buttons, bool confirmDelete, int height)
{
    // A height of 0 selects the inside of the parent's frame, so a panel needs its frame set
    // beforehand.
    const QRect area = height > 0 ? QRect(0, 0, parent->width(), height) : parent->contentsRect();
    auto* navigator = forms::place(new dbwidgets::DBNavigator(parent), "DBNavigator1", area);
    navigator->setDataSource(&source);
    navigator->setVisibleButtons(buttons);
    navigator->setConfirmDelete(confirmDelete);
    return navigator;
}

void setTabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        // Links neighbours: a, b, c gives a to b, then b to c. The first has no predecessor, so a
        // list of one changes nothing.
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace records
