/*
 * Builds one tool button for each entry of a fixed list and turns clicks into calls on a data
 * source's table. A click goes to press(), which runs act() under dataset::guarded() and emits
 * clicked only if act() returned normally. The source's signals and each press lead to
 * updateButtons(), which reads the table's state afresh and enables the buttons to match. Which
 * buttons are visible is set apart from that.
 */
#include "DBNavigator.h"

#include "NavigatorGlyph_p.h"

#include <dataset/DataSource.h>
#include <dataset/Errors.h>
#include <dataset/Table.h>

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace dbwidgets {

namespace {

struct ButtonKind {
    DBNavigator::Button kind;
    const char* name;
    const char* hint;
};

// In the order they stand, with the hint each kind carries wherever it stands.
constexpr ButtonKind kinds[] = {
    {DBNavigator::First, "nbFirst", "Primeiro"}, {DBNavigator::Prior, "nbPrior", "Anterior"},
    {DBNavigator::Next, "nbNext", "Próximo"},    {DBNavigator::Last, "nbLast", "Último"},
    {DBNavigator::Insert, "nbInsert", "Insere"}, {DBNavigator::Delete, "nbDelete", "Apaga"},
    {DBNavigator::Edit, "nbEdit", "Edita"},      {DBNavigator::Post, "nbPost", "Confirma"},
    {DBNavigator::Cancel, "nbCancel", "Cancela"},
};

// The nine flags from 0x001 to 0x100 joined, 511 in decimal. A new kind needs its bit here and an
// entry in the list above.
constexpr DBNavigator::Buttons allButtons = DBNavigator::Buttons(0x1ff);

} // namespace

DBNavigator::DBNavigator(QWidget* parent)
    : QWidget(parent)
    , m_visible(allButtons)
{
    setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const ButtonKind& kind : kinds) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(kind.name));
        // The hints hold accented letters and are read as UTF-8; the object names are plain ASCII.
        button->setToolTip(QString::fromUtf8(kind.hint));
        button->setIcon(QIcon(new NavigatorGlyph(kind.kind)));
        button->setIconSize(QSize(16, 16));
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(button, &QToolButton::clicked, this, [this, which = kind.kind] { press(which); });
        row->addWidget(button);
        m_buttons.emplace(kind.kind, button);
    }
    updateButtons();
}

void DBNavigator::setDataSource(dataset::DataSource* source)
{
    if (source == m_source)
        return;
    // A QPointer, so it is null when the former source has been destroyed and there is nothing
    // left to disconnect.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &dataset::DataSource::stateChanged, this, &DBNavigator::updateButtons);
        connect(m_source, &dataset::DataSource::recordChanged, this, &DBNavigator::updateButtons);
        connect(m_source, &dataset::DataSource::datasetChanged, this, &DBNavigator::updateButtons);
        // Qt clears QPointers before it emits destroyed(), so updateButtons() finds no source and
        // disables the whole row.
        connect(m_source, &QObject::destroyed, this, &DBNavigator::updateButtons);
    }
    updateButtons();
}

void DBNavigator::setVisibleButtons(Buttons buttons)
{
    m_visible = buttons;
    for (const auto& [kind, button] : m_buttons)
        button->setVisible(buttons.testFlag(kind));
}

QAbstractButton* DBNavigator::button(Button kind) const
{
    const auto found = m_buttons.find(kind);
    return found == m_buttons.end() ? nullptr : found->second;
}

void DBNavigator::updateButtons()
{
    const dataset::Table* table = m_source ? m_source->table() : nullptr;
    const bool active = table && table->active();
    // These tests begin with active and the ones on Delete and Edit with canModify, so a null or
    // closed table is asked nothing more and every button ends up disabled.
    const bool up = active && !table->bof();
    const bool down = active && !table->eof();
    const bool canModify = active && table->canModify();
    const bool editing = active && table->isEditing();
    // at() throws for a kind without a button, so the list must hold each kind named here;
    // button() returns null instead.
    m_buttons.at(First)->setEnabled(up);
    m_buttons.at(Prior)->setEnabled(up);
    m_buttons.at(Next)->setEnabled(down);
    m_buttons.at(Last)->setEnabled(down);
    // bof() and eof() both true is taken as an empty table; one alone leaves Delete enabled.
    m_buttons.at(Delete)->setEnabled(canModify && !(table->bof() && table->eof()));
    m_buttons.at(Insert)->setEnabled(canModify);
    m_buttons.at(Edit)->setEnabled(canModify && !editing);
    m_buttons.at(Post)->setEnabled(canModify && editing);
    m_buttons.at(Cancel)->setEnabled(canModify && editing);
}

void DBNavigator::press(Button kind)
{
    // Stays false when act() throws, because the exception leaves the lambda before the
    // assignment. An early return for want of a table counts as completed.
    bool completed = false;
    dataset::guarded([&] {
        act(kind);
        completed = true;
    });
    // Runs after a failure too, as the action may have changed the table's state before it failed.
    updateButtons();
    if (completed)
        Q_EMIT clicked(kind);
}

void DBNavigator::act(Button kind)
{
    dataset::Table* table = m_source ? m_source->table() : nullptr;
    if (!table)
        return;
    switch (kind) {
    case First:
        table->first();
        break;
    case Prior:
        table->prior();
        break;
    case Next:
        table->next();
        break;
    case Last:
        table->last();
        break;
    case Insert:
        table->insert();
        break;
    case Delete:
        if (!m_confirmDelete || userConfirmsDelete())
            table->remove();
        break;
    case Edit:
        table->edit();
        break;
    case Post:
        table->post();
        break;
    case Cancel:
        table->cancel();
        break;
    }
}

bool DBNavigator::userConfirmsDelete()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                    QMessageBox::Ok | QMessageBox::Cancel, window());
    // The platform's own English question, whatever language its buttons speak.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    // Enter confirms; Escape, or closing the box, counts as Cancel, and only OK lets the record be
    // removed.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

} // namespace dbwidgets
