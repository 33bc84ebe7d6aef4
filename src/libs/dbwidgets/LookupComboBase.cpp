/*
 * Shows a stored key as the display text of the matching list record, and writes the key of a
 * picked record back to the data field. News of a change only marks the shown text stale; the
 * look-up runs when PendingRefresh is flushed, which happens before each event, before the popup
 * opens and before shownText() answers. Looking up moves the list table's current record, and
 * picking reads the key from that record, so moving always comes before pickCurrent(). Table work
 * started by signals and keys runs inside dataset::guarded.
 */
#include "LookupComboBase.h"

#include "FieldLink.h"
#include "PendingRefresh.h"
#include "RecordListModel.h"

#include <dataset/DataSource.h>
#include <dataset/Errors.h>
#include <dataset/Field.h>
#include <dataset/Table.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListView>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <utility>

namespace dbwidgets {

namespace {

// Counts code points, so a character stored as a surrogate pair in UTF-16 counts once, not twice.
qsizetype characters(const QString& text)
{
    return text.toUcs4().size();
}

// The key a stored text names, compared exactly: "007" names no code 7.
std::optional<QVariant> keyFor(const dataset::Field& key, const QString& text)
{
    using dataset::FieldKind;
    switch (key.kind()) {
    case FieldKind::Text:
        // A longer text cannot be a key of this field, so no look-up is tried. A size of 0 sets no
        // limit.
        if (key.size() > 0 && characters(text) > key.size())
            return std::nullopt;
        return QVariant(text);
    case FieldKind::AutoInc:
    case FieldKind::Integer: {
        bool ok = false;
        const int number = text.toInt(&ok);
        if (!ok || QString::number(number) != text)
            return std::nullopt;
        return QVariant(number);
    }
    default:
        return std::nullopt;
    }
}

// Writes integers in the plain form that keyFor() accepts, so a picked key can be found again from
// its stored text.
QString keyText(const dataset::Field& key)
{
    using dataset::FieldKind;
    if (key.isNull())
        return {};
    if (key.kind() == FieldKind::AutoInc || key.kind() == FieldKind::Integer)
        return QString::number(key.asInteger());
    return key.asString();
}

// Drops a list of so many rows at a time below the box, in every style:
// some would show the whole table over it instead.
class ListBelowStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

LookupComboBase::LookupComboBase(int dropDownCount, QWidget* parent)
    : QComboBox(parent)
    , m_data(new FieldLink(this))
    , m_list(new RecordListModel(this))
{
    m_pending = new PendingRefresh(this, [this] { dataset::guarded([this] { showPendingValue(); }); });
    // QWidget::setStyle() does not take ownership, so the box is made the style's parent.
    auto* style = new ListBelowStyle;
    style->setParent(this);
    setStyle(style);
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMaxVisibleItems(dropDownCount);
    // Comes before the selection model is connected below: setting a model gives the view a new
    // selection model, and a connection to the earlier one would hear nothing.
    setModel(m_list);
    // A list of many thousand records must not be measured row by row.
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    // Event filters installed later run first, so eventFilter() sees the keys of the list before
    // the combo box's own filter does.
    view()->installEventFilter(this);
    connect(view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { dataset::guarded([&] { follow(current); }); });
    connect(this, &QComboBox::activated, this, [this](int row) { dataset::guarded([&] { pickRow(row); }); });
    connect(m_data, &FieldLink::changed, this, [this] { showValue(false); });
}

const QString& LookupComboBase::shownText() const
{
    m_pending->flush();
    return m_shown;
}

dataset::DataSource* LookupComboBase::dataSource() const
{
    return m_data->dataSource();
}

void LookupComboBase::setDataSource(dataset::DataSource* source)
{
    // Without a value no stored text compares equal, not even an empty one, so the changed() that
    // follows leads to a fresh look-up.
    m_lookedUp.reset();
    m_data->setDataSource(source);
}

QString LookupComboBase::dataField() const
{
    return m_data->fieldName();
}

void LookupComboBase::setDataField(const QString& name)
{
    m_lookedUp.reset();
    m_data->setFieldName(name);
}

dataset::DataSource* LookupComboBase::listSource() const
{
    return m_list->dataSource();
}

void LookupComboBase::setListSource(dataset::DataSource* source)
{
    if (source == m_list->dataSource())
        return;
    // Cuts only the connections to this box; those of the list model are its own matter.
    if (dataset::DataSource* previous = m_list->dataSource())
        disconnect(previous, nullptr, this, nullptr);
    m_list->setDataSource(source);
    if (source)
        connect(source, &dataset::DataSource::stateChanged, this, &LookupComboBase::listStateChanged);
    m_shownList = listTable();
    lookUpAgain();
}

void LookupComboBase::setKeyField(const QString& name)
{
    m_keyField = name;
    lookUpAgain();
}

void LookupComboBase::setDisplayField(const QString& name)
{
    m_displayField = name;
    m_list->setFieldNames({name});
    setModelColumn(0);
    lookUpAgain();
}

void LookupComboBase::lookUpAgain()
{
    showValue(true);
}

// Only another table, or the table opening or closing, matters here: an
// edit starting in the list table must not be settled by a look-up.
void LookupComboBase::listStateChanged()
{
    const dataset::Table* list = listTable();
    if (list == m_shownList)
        return;
    m_shownList = list;
    lookUpAgain();
}

dataset::Table* LookupComboBase::listTable() const
{
    dataset::DataSource* source = m_list->dataSource();
    dataset::Table* table = source ? source->table() : nullptr;
    // A closed table counts as none. That is how listStateChanged() notices opening and closing by
    // comparing pointers alone.
    return table && table->active() ? table : nullptr;
}

QString LookupComboBase::storedValue() const
{
    const dataset::Field* stored = m_data->field();
    return stored ? stored->asString() : QString();
}

// A value that changes and comes back is looked up again, as it would be
// at each change: its record may have gone meanwhile. A pending edit of the
// list table is settled by the look-up at once, as the news comes.
void LookupComboBase::showValue(bool again)
{
    // Say "5" is shown and the field goes to "6" and back to "5" before a flush. The text equals
    // m_lookedUp again, but m_lookUpAgain is still set, so the look-up stays due.
    if (!again && !m_lookUpAgain && m_lookedUp == storedValue())
        return;
    m_lookUpAgain = true;
    m_pending->markStale();
    if (const dataset::Table* list = listTable(); list && list->isEditing())
        m_pending->flush();
}

void LookupComboBase::showPendingValue()
{
    // The flag is cleared before the work, so a failing look-up is not repeated at each event, and
    // a change that arrives during it can set the flag again.
    if (!std::exchange(m_lookUpAgain, false))
        return;
    // Must be set before locateValue(), which searches for this copy and not for the field's
    // present text. The shown text is emptied first too, so a missing record or an error leaves
    // the box blank instead of showing the previous record.
    m_lookedUp = storedValue();
    m_shown.clear();
    update();
    if (!locateValue())
        return;
    if (const dataset::Field* display = listTable()->findField(m_displayField))
        m_shown = display->displayText();
    update();
}

// On success the list table stands on the record found, and callers rely on that position. An
// empty value, a missing key field or a text that cannot be a key gives false without a search.
bool LookupComboBase::locateValue()
{
    dataset::Table* list = listTable();
    const QString value = m_lookedUp.value_or(QString());
    const dataset::Field* key = list ? list->findField(m_keyField) : nullptr;
    if (!key || value.isEmpty())
        return false;
    const std::optional<QVariant> wanted = keyFor(*key, value);
    return wanted && list->locate(m_keyField, *wanted);
}

void LookupComboBase::pickCurrent()
{
    const dataset::Table* list = listTable();
    const dataset::Field* key = list && list->bookmark() ? list->findField(m_keyField) : nullptr;
    dataset::Field* target = m_data->field();
    if (!key || !target)
        return;
    const QString text = keyText(*key);
    // A key too long for the data field is refused and announced, not cut, since a shortened key
    // could name another record.
    if (target->kind() == dataset::FieldKind::Text && characters(text) > target->size()) {
        Q_EMIT pickRefused(text);
        return;
    }
    // Nothing is written when the data source does not allow the edit.
    if (m_data->edit())
        target->setValue(text);
}

void LookupComboBase::pickRow(int row)
{
    if (m_list->moveTo(row))
        pickCurrent();
}

void LookupComboBase::step(bool forward)
{
    dataset::Table* list = listTable();
    if (!list)
        return;
    // The list table may stand anywhere by now, so the shown record is located first and the step
    // counts from there. With nothing shown or found, either direction picks the first record.
    if (m_shown.isEmpty() || !locateValue())
        list->first();
    else if (forward)
        list->next();
    else
        list->prior();
    pickCurrent();
}

void LookupComboBase::follow(const QModelIndex& current)
{
    // The list record follows the highlight only while the list is open; nothing is written to the
    // data field until an entry is accepted.
    if (listVisible() && current.isValid())
        m_list->moveTo(current.row());
}

bool LookupComboBase::listVisible() const
{
    return view()->isVisible();
}

// Clears only in an edit already under way and never starts one. True means the key was used, even
// if clearing failed and was reported.
bool LookupComboBase::clearValue()
{
    dataset::Field* target = m_data->field();
    if (!target || target->isNull() || !m_data->editing())
        return false;
    dataset::guarded([target] { target->clear(); });
    return true;
}

void LookupComboBase::showPopup()
{
    m_pending->flush();
    dataset::guarded([this] {
        if (dataset::Table* list = listTable(); list && !locateValue())
            list->first();
    });
    // Opens the list at the located record. Setting the index from code does not emit activated,
    // so this picks nothing.
    setCurrentIndex(m_list->currentRow());
    QComboBox::showPopup();
    if (m_listFitsEntries)
        widenList();
}

// Widens the open list to its longest entry, on the screen it opened on.
void LookupComboBase::widenList()
{
    QWidget* popup = view()->window();
    // For a popup 200 wide with a viewport of 180 this is 20; a longest entry of 250 then needs
    // 270.
    const int around = popup->width() - view()->viewport()->width(); // frames and scroll bar
    const int needed = view()->sizeHintForColumn(modelColumn()) + around;
    if (needed <= popup->width())
        return;
    QRect place = popup->geometry();
    place.setWidth(needed);
    const QRect screenArea = popup->screen()->availableGeometry();
    if (place.right() > screenArea.right())
        place.moveRight(screenArea.right());
    // Tested last so that the left edge, where the entries begin, wins when the list is wider than
    // the screen.
    if (place.left() < screenArea.left())
        place.moveLeft(screenArea.left());
    popup->setGeometry(place);
}

// Flushing ahead of the handlers lets painting and keys work with the present value.
bool LookupComboBase::event(QEvent* event)
{
    if (m_pending) // events come while the box is being made
        m_pending->flush();
    return QComboBox::event(event);
}

void LookupComboBase::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt)
            showPopup();
        else
            dataset::guarded([&] { step(event->key() == Qt::Key_Down); });
        event->accept();
        return;
    case Qt::Key_F4:
        showPopup();
        event->accept();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Shift is allowed, as capitals need it. Keys that are not typed text, Enter among them, are
    // ignored and go on to the parent.
    const bool typed = !text.isEmpty() && text.front().isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typed) {
        event->ignore();
        return;
    }
    showPopup();
    if (listVisible()) {
        // The key that opened the list is sent on to it, so the first character already counts in
        // the view's keyboard search.
        QKeyEvent search(QEvent::KeyPress, event->key(), event->modifiers(), text);
        QCoreApplication::sendEvent(view(), &search);
    }
    event->accept();
}

void LookupComboBase::wheelEvent(QWheelEvent* event)
{
    // The wheel would pick records while the user only scrolls the window.
    event->ignore();
}

void LookupComboBase::initStyleOption(QStyleOptionComboBox* option) const
{
    QComboBox::initStyleOption(option);
    // The closed box draws the looked-up text and not the combo's current row, which may differ
    // from the stored value.
    option->currentText = m_shown;
    option->currentIcon = QIcon();
}

// Alt+Up and Alt+Down in the open list accept its entry, as Enter does.
bool LookupComboBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers().testFlag(Qt::AltModifier) && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // The row is read before the list closes. With the list hidden follow() does nothing,
            // and pickRow() alone moves the record.
            const int row = view()->currentIndex().row();
            hidePopup();
            dataset::guarded([&] { pickRow(row); });
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace dbwidgets
