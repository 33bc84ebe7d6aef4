/*
 * Presents one table file as a dataset with a current record that can be moved, filtered and
 * edited. open connects a TableFile to the fields, the order and the visible rows; moves bring
 * rows from it into m_current and a read-ahead queue, and edits pass through a column buffer until
 * post writes them. Moves and index changes first call settle, which posts or drops a pending
 * edit. Bound data sources hear of changes through notify, which also raises the revision that
 * restore compares with a snapshot's.
 */
#include "Table.h"

#include "Collation_p.h"
#include "DataSource.h"
#include "Database.h"
#include "Errors.h"
#include "Sqlite_p.h"
#include "TableFile_p.h"
#include "TableSnapshot_p.h"
#include "Value_p.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QObject>

namespace dataset {

namespace {

// Steps read ahead in batches that grow while the steps go one way, so a
// single step reads little and a walk reads few times.
constexpr int firstBatch = 2;
// A walk from the first record reads 2 rows, then 2, 4, 8 and so on up to 256: firstVisible reads
// at the starting size, and step doubles the size after each read of its own.
constexpr int largestBatch = 256;

TableFile::Direction direction(bool forward)
{
    return forward ? TableFile::Direction::Forward : TableFile::Direction::Backward;
}

// Leaves a moved-from row at the head of the vector, so callers take what they need of the other
// rows and do not use the first again.
std::optional<Row> front(std::vector<Row>& rows)
{
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

} // namespace

Table::Table(QString name)
    : m_name(std::move(name))
    , m_ownDatabase(std::make_unique<Database>())
    , m_database(m_ownDatabase.get())
{
}

// Sources may outlive the table, so their pointers back to it are cleared. Unlike close, this
// tells no listener anything.
Table::~Table()
{
    for (DataSource* source : m_sources)
        source->m_table = nullptr;
    if (m_file) {
        m_database->leave(*this);
        m_file.reset();
    }
}

void Table::setDatabase(Database* database)
{
    if (active())
        throw error(QStringLiteral("Cannot change the database of an open table"));
    // Null goes back to the table's own database. A database passed in is not owned and must stay
    // alive while the table uses it.
    m_database = database ? database : m_ownDatabase.get();
}

void Table::setDirectory(const QString& directory)
{
    if (active())
        throw error(QStringLiteral("Cannot change the directory of an open table"));
    m_directory = directory;
}

void Table::setFileName(const QString& fileName)
{
    if (active())
        throw error(QStringLiteral("Cannot change the file of an open table"));
    m_fileName = fileName;
}

QString Table::filePath() const
{
    // An absolute file name is returned as it is, whatever the directory.
    return QDir(m_directory).filePath(m_fileName);
}

void Table::setReadOnly(bool readOnly)
{
    if (active())
        throw error(QStringLiteral("Cannot change the read-only setting of an open table"));
    m_readOnly = readOnly;
}

Field& Table::addField(const FieldDef& def, const QString& editMask)
{
    if (active())
        throw error(QStringLiteral("Cannot add a field to an open table"));
    // Fields are held by pointer, so references returned earlier stay good as the list grows.
    // bindFields gives them their column when the table opens.
    auto& field = m_persistent.emplace_back(std::make_unique<Field>(*this, def));
    field->setEditMask(editMask);
    m_fields.push_back(field.get());
    return *field;
}

DatabaseError Table::error(const QString& message) const
{
    return DatabaseError(m_name + QStringLiteral(": ") + message);
}

DatabaseError Table::writeError(const sqlite::Failure& failure) const
{
    QString cause = failure.message();
    // Tested before the lock codes, so that a replaced file is named as the cause even when SQLite
    // reports it as busy.
    if (failure.code() == SQLITE_READONLY_DBMOVED || (m_file && m_file->replaced()))
        cause = QStringLiteral("the file was replaced while the program was running; restart the program");
    else if (failure.primaryCode() == SQLITE_BUSY || failure.primaryCode() == SQLITE_LOCKED)
        cause = QStringLiteral("the file is in use by another program");
    return DatabaseError(
        QStringLiteral("Cannot write to table %1 (%2): %3.").arg(m_name, QDir::toNativeSeparators(filePath()), cause));
}

// Relies on an open file and a current row, which valueAt has established before it calls this.
DatabaseError Table::unfitError(int column) const
{
    // Indexed by FieldKind, so the order must follow the enum: Text is 0 and Currency is 5. A new
    // kind needs an entry here.
    static const char* const kinds[] = {"text", "date", "integer", "integer", "boolean", "currency"};
    const Column& target = m_file->columns()[size_t(column)];
    const QVariant stored = m_current->stored(size_t(column));
    const QString shown = stored.typeId() == QMetaType::QByteArray ? QString::fromUtf8(stored.toByteArray())
                                                                   : stored.toString();
    const std::optional<int> code = m_file->codeOf(*m_current);
    const QString record = code ? QStringLiteral("the record with code %1").arg(*code)
                                : QStringLiteral("record number %1").arg(m_current->rowid());
    return error(QStringLiteral("field '%1' of %2 holds '%3', which is not a valid %4 value")
                     .arg(target.name, record, shown, QLatin1String(kinds[int(target.kind)])));
}

// After an update or delete that found the stored record changed: the record
// is read again, the edit keeping what was typed, and the user told.
DatabaseError Table::changedError(const QString& operation)
{
    const QString where = QStringLiteral("Cannot %1 table %2 (%3): ").arg(operation, m_name, QDir::toNativeSeparators(filePath()));
    // Without a stored row there is nothing to read again, so the current row and any edit stay as
    // they are.
    if (!m_file->storedRow(m_current->rowid()))
        return DatabaseError(where + QStringLiteral("another user deleted the record."));
    // When update finds the change, post has not yet left the edit state, so the state still tells
    // whether typed values are being kept.
    const bool editing = m_state == State::Edit;
    reread();
    return DatabaseError(where + QStringLiteral("another user changed the record since it was read. It has been read again")
                         + (editing ? QStringLiteral("; the changes made here are kept and can be posted again.")
                                    : QStringLiteral(".")));
}

void Table::checkActive() const
{
    if (!active())
        throw error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Table::checkCanModify() const
{
    if (m_readOnly)
        throw error(QStringLiteral("Cannot modify a read-only dataset"));
}

// ---- opening and closing

void Table::open()
{
    if (active())
        return;
    const QString path = filePath();
    try {
        // Gives a plain message for a missing file or a directory before SQLite is asked to open
        // it.
        if (!QFileInfo(path).isFile())
            throw DatabaseError(QStringLiteral("file not found"));
        m_file = std::make_unique<TableFile>(*m_database, path, QFileInfo(m_fileName).completeBaseName());
        // The order of these steps matters. Binding gives the filter its column, masterKey
        // converts to the key columns of the order just set, and applyVisibility needs both
        // results.
        bindFields();
        m_file->setOrder(orderFor(m_indexName, m_indexFieldNames));
        m_masterKey = masterKey();
        applyVisibility();
    } catch (const DatabaseError& failure) {
        // With the file gone, bindFields only unbinds and returns before its checks, so it cannot
        // raise the same complaint again.
        m_file.reset();
        bindFields();
        throw DatabaseError(QStringLiteral("Cannot open table %1 (%2): %3.")
                                .arg(m_name, QDir::toNativeSeparators(path), failure.message()));
    }
    // Done once the steps that commonly fail are over, so the handler above has no enlistment to
    // undo.
    m_database->enlist(*this);
    // Raised on open and on close, so restore can tell that a snapshot belongs to an earlier
    // opening.
    ++m_generation;
    m_state = State::Browse;
    m_modified = false;
    m_count.reset();
    // In an empty table moveTo sees no row before and none after and sends no recordChanged, so
    // the datasetChanged below is what tells the controls.
    firstVisible();
    notifyState();
    notify(&DataSource::datasetChanged);
}

// Binds the persistent fields to the open file's columns, or offers every
// column as a field; with no file, unbinds.
void Table::bindFields()
{
    // Fields made from the file's columns are destroyed here, so a reference to one does not
    // survive a close or a new open. Persistent fields do survive.
    m_dynamic.clear();
    m_fields.clear();
    for (auto& field : m_persistent) {
        field->m_column = -1;
        m_fields.push_back(field.get());
    }
    if (!m_file)
        return;
    const auto& columns = m_file->columns();
    if (m_persistent.empty()) {
        for (size_t i = 0; i < columns.size(); ++i) {
            auto& field = m_dynamic.emplace_back(
                std::make_unique<Field>(*this, FieldDef{columns[i].name, columns[i].kind, columns[i].size}));
            field->m_column = int(i);
            m_fields.push_back(field.get());
        }
        return;
    }
    for (auto& field : m_persistent) {
        const FieldDef& def = field->def();
        // The bound on m_column ends the search at the first match.
        for (size_t i = 0; i < columns.size() && field->m_column < 0; ++i)
            if (columns[i].name.compare(def.name, Qt::CaseInsensitive) == 0)
                field->m_column = int(i);
        if (field->m_column < 0)
            throw DatabaseError(QStringLiteral("field '%1' has no column in the file").arg(def.name));
        const Column& column = columns[size_t(field->m_column)];
        // Size counts as well as kind: a text field of 30 over a VARCHAR(40) column is refused,
        // with both types named in the message.
        if (column.kind != def.kind || column.size != def.size)
            throw DatabaseError(QStringLiteral("field '%1' is %2 in the file, not %3")
                                    .arg(def.name, columnType({def.name, column.kind, column.size}), columnType(def)));
    }
}

// Drops a pending edit without posting it; a caller that wants it kept must post first.
void Table::close()
{
    if (!active())
        return;
    m_state = State::Inactive;
    m_modified = false;
    m_buffer.clear();
    m_changed.clear();
    m_current.reset();
    m_ahead.clear();
    m_count.reset();
    m_bof = m_eof = true;
    // The file was built on this database, so the table leaves it before the file is destroyed.
    m_database->leave(*this);
    ++m_generation;
    m_file.reset();
    bindFields();
    // Sent last, so that handlers find the table fully closed and its fields unbound.
    notifyState();
    notify(&DataSource::datasetChanged);
    notify(&DataSource::recordChanged);
}

// ---- indexes

const IndexInfo& Table::findIndex(const QString& name) const
{
    for (const IndexInfo& index : m_file->indexes())
        if (index.name.compare(name, Qt::CaseInsensitive) == 0)
            return index;
    throw DatabaseError(QStringLiteral("index '%1' does not exist").arg(name));
}

const IndexInfo& Table::findIndexOn(const QStringList& fields) const
{
    const auto& columns = m_file->columns();
    for (const IndexInfo& index : m_file->indexes()) {
        // The fields need only be the leading part of an index. An index on Name;City serves
        // "Name" and "Name;City" but not "City", and the first index that fits is taken even if a
        // later one fits exactly.
        bool matches = index.keys.size() >= size_t(fields.size());
        for (qsizetype i = 0; matches && i < fields.size(); ++i)
            matches = columns[size_t(index.keys[size_t(i)].column)].name.compare(fields[i], Qt::CaseInsensitive) == 0;
        if (matches)
            return index;
    }
    throw DatabaseError(QStringLiteral("no index on the fields '%1'").arg(fields.join(u';')));
}

// Field names win over an index name. With neither, the result has no keys, which findKey and
// findNearest refuse.
IndexInfo Table::orderFor(const QString& name, const QStringList& fields) const
{
    if (!fields.isEmpty())
        return findIndexOn(fields);
    return name.isEmpty() ? IndexInfo{} : findIndex(name);
}

void Table::setIndexName(const QString& name)
{
    if (name == m_indexName && m_indexFieldNames.isEmpty())
        return;
    // Name and field list exclude each other: setting one clears the other.
    switchOrder(name, {});
}

void Table::setIndexFieldNames(const QStringList& fields)
{
    if (fields == m_indexFieldNames)
        return;
    switchOrder({}, fields);
}

void Table::switchOrder(const QString& name, const QStringList& fields)
{
    if (active()) {
        settle();
        try {
            // orderFor throws before the file's order changes, and the names are stored only
            // below, so a failed switch keeps the old setting. A closed table stores the names
            // unchecked until open.
            m_file->setOrder(orderFor(name, fields));
        } catch (const DatabaseError& failure) {
            throw error(failure.message());
        }
        // Queued rows are neighbours in the old order. The current record itself stays.
        forgetReadAhead();
    }
    m_indexName = name;
    m_indexFieldNames = fields;
    if (active())
        notify(&DataSource::datasetChanged);
}

// ---- what is visible: the filter and the master's key

void Table::applyVisibility()
{
    std::vector<Condition> conditions;
    if (m_filter) {
        const Field* target = findField(m_filter->field);
        if (!target)
            throw error(QStringLiteral("Field '%1' not found").arg(m_filter->field));
        const bool numeric = m_filter->value.typeId() == QMetaType::Double;
        const bool boolean = m_filter->value.typeId() == QMetaType::Bool;
        // A boolean field takes a bool or a number, a text field whatever is neither of these, a
        // date field nothing, and the integer and currency kinds a number only.
        const bool fits = target->kind() == FieldKind::Boolean ? boolean || numeric
            : target->kind() == FieldKind::Text                ? !numeric && !boolean
            : target->kind() == FieldKind::Date                ? false
                                                               : numeric;
        if (!fits)
            throw error(QStringLiteral("Type mismatch in filter on field '%1'").arg(target->name()));
        conditions.push_back(m_file->comparison(target->m_column, m_filter->op, m_filter->value));
    }
    // A master without a usable key shows no rows at all, rather than all of them.
    if (m_master)
        conditions.push_back(m_masterKey ? m_file->keysEqual(*m_masterKey) : TableFile::none());
    // Reached only when the checks have passed, so a bad filter leaves the earlier visibility in
    // force.
    m_file->setVisibility(std::move(conditions));
}

void Table::setFilter(std::optional<FilterExpression> filter)
{
    if (!active()) {
        m_filter = std::move(filter);
        return;
    }
    settle();
    const bool on = filter.has_value();
    // Read after settle, which may itself change the current record.
    const bool wasEmpty = !m_current;
    std::optional<FilterExpression> previous = std::exchange(m_filter, std::move(filter));
    try {
        applyVisibility();
    } catch (...) {
        // The old filter is put back and applied again, so the member and the file agree when the
        // caller sees the error.
        m_filter = std::move(previous);
        applyVisibility();
        throw;
    }
    m_count.reset();
    forgetReadAhead();
    // A new filter starts at its first record. Taking one off keeps the current record, unless
    // there was none to keep.
    if (on || wasEmpty)
        firstVisible();
    notify(&DataSource::datasetChanged);
}

// Unlike setFilter, it neither settles an edit nor moves the current record.
void Table::dropFilter() noexcept
{
    if (!m_filter)
        return;
    m_filter.reset();
    if (!active())
        return;
    guarded([this] { applyVisibility(); });
    m_count.reset();
    forgetReadAhead();
    notify(&DataSource::datasetChanged);
}

void Table::setMasterSource(DataSource* master, const QStringList& masterFields)
{
    m_master = master;
    m_masterFields = masterFields;
    m_masterLink.reset();
    if (!master)
        return;
    // The context object for the connections below: destroying it cuts them all, either when the
    // master changes or when this table goes, so no handler runs with a dead table.
    m_masterLink = std::make_unique<QObject>();
    const auto follow = [this] { guarded([this] { followMaster(); }); };
    QObject::connect(master, &DataSource::stateChanged, m_masterLink.get(), follow);
    QObject::connect(master, &DataSource::datasetChanged, m_masterLink.get(), follow);
    QObject::connect(master, &DataSource::recordChanged, m_masterLink.get(), follow);
    QObject::connect(master, &DataSource::fieldChanged, m_masterLink.get(), [this, follow](const Field* changed) {
        // Typing in a master field outside the link cannot change the key, so it causes no work
        // here.
        if (changed && m_masterFields.contains(changed->name(), Qt::CaseInsensitive))
            follow();
    });
    if (active())
        follow();
}

// The key the master's current record names, converted to this table's
// index fields; none when a field is blank or does not convert.
std::optional<QVariantList> Table::masterKey() const
{
    const Table* master = m_master ? m_master->table() : nullptr;
    if (!master || !master->active())
        return std::nullopt;
    const auto& keys = m_file->order().keys;
    // Master fields pair with index keys by position. With an index on CustNo;Day and one master
    // field, only CustNo gets a value.
    if (size_t(m_masterFields.size()) > keys.size())
        throw DatabaseError(QStringLiteral("the index has fewer fields than the master link"));
    QVariantList values;
    for (qsizetype i = 0; i < m_masterFields.size(); ++i) {
        const Column& column = m_file->columns()[size_t(keys[size_t(i)].column)];
        QVariant value;
        try {
            value = value::normalized({column.name, column.kind, column.size}, master->field(m_masterFields[i]).value());
        } catch (const DatabaseError&) {
            // An unknown master field name ends up here too, since field throws a DatabaseError as
            // well.
            return std::nullopt;
        }
        if (value.isNull())
            return std::nullopt;
        values << value;
    }
    return values;
}

void Table::followMaster()
{
    if (!active())
        return;
    std::optional<QVariantList> key = masterKey();
    // Compared before settle, so a master change that leaves the key alone neither posts an edit
    // here nor moves the record.
    if (key == m_masterKey)
        return;
    // Must precede the new key, so that a pending edit is posted while the old key still decides
    // what is visible.
    settle();
    m_masterKey = std::move(key);
    applyVisibility();
    m_count.reset();
    firstVisible();
    notify(&DataSource::datasetChanged);
}

// ---- moving

void Table::forgetReadAhead()
{
    m_ahead.clear();
    m_batch = firstBatch;
}

void Table::moveTo(std::optional<Row> row, bool bof, bool eof)
{
    ++m_revision;
    // Two empty positions count as the same. The end flags are updated in either case, but
    // recordChanged goes out only when the row differs.
    const bool same = row && m_current ? *row == *m_current : row.has_value() == m_current.has_value();
    m_current = std::move(row);
    m_bof = bof;
    m_eof = eof;
    if (!same)
        notify(&DataSource::recordChanged);
}

void Table::jumpTo(std::optional<Row> row, bool bof, bool eof)
{
    forgetReadAhead();
    moveTo(std::move(row), bof, eof);
}

void Table::firstVisible()
{
    forgetReadAhead();
    std::vector<Row> rows = m_file->first(TableFile::Direction::Forward, m_batch);
    const bool empty = rows.empty();
    m_aheadForward = true;
    // The rows after the first are queued before front moves the first one out. Adding 0 for an
    // empty result keeps the iterator in range.
    m_ahead.assign(std::make_move_iterator(rows.begin() + (empty ? 0 : 1)), std::make_move_iterator(rows.end()));
    moveTo(front(rows), true, empty);
}

// Mirror of firstVisible: rows arrive from the end backwards, so the first is the last record and
// the queue serves prior.
void Table::lastVisible()
{
    forgetReadAhead();
    std::vector<Row> rows = m_file->first(TableFile::Direction::Backward, m_batch);
    const bool empty = rows.empty();
    m_aheadForward = false;
    m_ahead.assign(std::make_move_iterator(rows.begin() + (empty ? 0 : 1)), std::make_move_iterator(rows.end()));
    moveTo(front(rows), empty, true);
}

void Table::step(bool forward)
{
    checkActive();
    settle();
    if (!m_current) {
        m_bof = m_eof = true;
        return;
    }
    // The queue holds rows on one side only. At record 5 with 6 and 7 queued, prior discards them,
    // goes back to the small batch and reads 4 and 3.
    if (m_ahead.empty() || m_aheadForward != forward) {
        if (m_aheadForward != forward)
            forgetReadAhead();
        m_aheadForward = forward;
        std::vector<Row> rows = m_file->after(*m_current, direction(forward), m_batch);
        m_batch = std::min(m_batch * 2, largestBatch);
        m_ahead.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    // Still empty after a read means there is no record further on. The current one stays and only
    // the end flag changes, so with three records eof is set by next on the third, not by arriving
    // there.
    if (m_ahead.empty()) {
        // Standing at an end is news to a navigator even though the record stays.
        bool& atEnd = forward ? m_eof : m_bof;
        if (!atEnd) {
            atEnd = true;
            notify(&DataSource::recordChanged);
        }
        return;
    }
    Row row = std::move(m_ahead.front());
    m_ahead.pop_front();
    moveTo(std::move(row), false, false);
}

void Table::first()
{
    checkActive();
    settle();
    firstVisible();
}

void Table::last()
{
    checkActive();
    settle();
    lastVisible();
}

void Table::next()
{
    step(true);
}

void Table::prior()
{
    step(false);
}

bool Table::findKey(const QVariantList& values)
{
    checkActive();
    settle();
    const auto& keys = m_file->order().keys;
    // Fewer values than keys are allowed and search on the leading fields. Without an index there
    // are no keys, so any value is refused.
    if (values.isEmpty() || size_t(values.size()) > keys.size())
        throw error(QStringLiteral("The key has more values than the index has fields"));
    QVariantList key;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const Column& column = m_file->columns()[size_t(keys[size_t(i)].column)];
        // Converted as write converts field values, so that the search compares like with like.
        key << value::normalized({column.name, column.kind, column.size}, values[i]);
    }
    std::optional<Row> row = m_file->withKey(key);
    // The position is unchanged when nothing is found, though settle has already ended any edit.
    if (!row)
        return false;
    jumpTo(std::move(row), false, false);
    return true;
}

void Table::findNearest(const QString& text)
{
    checkActive();
    settle();
    const auto& keys = m_file->order().keys;
    if (keys.empty())
        throw error(QStringLiteral("No index is selected"));
    if (text.isEmpty()) {
        firstVisible();
        return;
    }
    // When nearest finds no row, the search ends on the last record.
    if (std::optional<Row> row = m_file->nearest(nearestProbe(text)))
        jumpTo(std::move(row), false, false);
    else
        lastVisible();
}

// The key value a nearest search seeks, on the current index's first field.
QVariant Table::nearestProbe(const QString& text) const
{
    const IndexInfo::Key& key = m_file->order().keys.front();
    const Column& column = m_file->columns()[size_t(key.column)];
    // Text that does not convert to the column's kind makes this throw.
    if (column.kind != FieldKind::Text)
        return value::normalized({column.name, column.kind, column.size}, text);
    const QString cut = value::cut(text, column.size);
    // The folded form is used only when the index compares with the fold collation; other
    // collations need the text as typed.
    return key.collation == foldCollationName ? foldProbe(cut) : cut;
}

std::optional<std::int64_t> Table::bookmark() const
{
    if (!m_current)
        return std::nullopt;
    return m_current->rowid();
}

bool Table::gotoBookmark(std::int64_t rowid)
{
    checkActive();
    settle();
    // Looks among visible rows only, so a bookmark to a record hidden by the filter or the master
    // gives false and moves nothing.
    std::optional<Row> row = m_file->visibleRow(rowid);
    if (!row)
        return false;
    jumpTo(std::move(row), false, false);
    return true;
}

// Like the other row readers below, it neither settles an edit nor moves the current record, so a
// control can use it while the user types.
std::vector<Row> Table::visibleRows(int offset, int count) const
{
    checkActive();
    return m_file->slice(offset, count);
}

int Table::currentPosition() const
{
    checkActive();
    // Counts from zero, so 0 means the first record as well as no record at all.
    return m_current ? m_file->countBefore(*m_current) : 0;
}

std::vector<Row> Table::visibleRowsFrom(const Row* from, bool forward, int count) const
{
    checkActive();
    if (count <= 0)
        return {};
    // Without a starting row, forward begins at the first visible record and backward at the last.
    return from ? m_file->after(*from, direction(forward), count) : m_file->first(direction(forward), count);
}

std::vector<Row> Table::visibleRowsFromEnd(int offset, int count) const
{
    checkActive();
    return m_file->sliceBackward(offset, count);
}

int Table::visibleRowsBefore(const Row& row) const
{
    checkActive();
    return m_file->countBefore(row);
}

// Searches like findNearest but leaves the position alone, and returns nothing where findNearest
// would go to the last record.
std::optional<Row> Table::nearestRow(const QString& text) const
{
    checkActive();
    const auto& keys = m_file->order().keys;
    if (keys.empty())
        throw error(QStringLiteral("No index is selected"));
    if (text.isEmpty()) {
        std::vector<Row> rows = m_file->first(TableFile::Direction::Forward, 1);
        return front(rows);
    }
    return m_file->nearest(nearestProbe(text));
}

// True when records whose text begins alike stand together in the order. With an ascending fold
// index on Name;City this holds for "name" but not for "City", which is sorted only within equal
// names.
bool Table::orderGroupsBeginnings(const QString& fieldName) const
{
    if (!active() || m_file->order().keys.empty())
        return false;
    const IndexInfo::Key& key = m_file->order().keys.front();
    const Column& column = m_file->columns()[size_t(key.column)];
    return column.kind == FieldKind::Text && !key.descending && key.collation == foldCollationName
        && column.name.compare(fieldName, Qt::CaseInsensitive) == 0;
}

bool Table::locate(const QString& fieldName, const QVariant& value)
{
    checkActive();
    settle();
    const Field& target = field(fieldName);
    // Searches by column value, so unlike findKey it needs no index to be selected.
    std::optional<Row> row = m_file->withValue(target.m_column, value::normalized(target.def(), value));
    if (!row)
        return false;
    jumpTo(std::move(row), false, false);
    return true;
}

int Table::recordCount() const
{
    checkActive();
    if (!m_count) {
        m_count = m_file->count();
        // The cached count is part of a snapshot. Raising the revision makes restore run, so that
        // a count taken inside a transaction does not outlive its rollback.
        ++m_revision;
    }
    return *m_count;
}

// ---- editing

void Table::edit()
{
    checkActive();
    if (isEditing())
        return;
    checkCanModify();
    // With no record to edit, a new one is begun instead.
    if (!m_current) {
        insert();
        return;
    }
    // Read afresh, so that the edit starts from what the file holds now and post hands update a
    // base as recent as the buffer.
    std::optional<Row> stored = m_file->storedRow(m_current->rowid());
    if (!stored)
        throw error(QStringLiteral("Record/Key deleted."));
    m_buffer = m_file->decode(*stored);
    m_changed.assign(m_buffer.size(), false);
    m_state = State::Edit;
    m_modified = false;
    // Sends recordChanged only if the stored row differs from the one shown before; the end flags
    // stay as they were.
    moveTo(std::move(stored), m_bof, m_eof);
    notifyState();
}

void Table::insert()
{
    checkActive();
    checkCanModify();
    settle();
    // m_current is left alone during an insert, which is how cancel returns to the record the user
    // came from.
    m_buffer.assign(m_file->columns().size(), QVariant());
    m_changed.assign(m_buffer.size(), false);
    m_state = State::Insert;
    m_modified = false;
    notifyState();
    notify(&DataSource::datasetChanged);
    notify(&DataSource::recordChanged);
}

// One transaction with its events: what the handlers write commits with
// the record or not at all, and a failure puts every table back.
void Table::post()
{
    checkActive();
    if (!isEditing())
        throw error(QStringLiteral("Dataset not in edit or insert mode"));
    // Comes before the transaction, so a control's refusal ends the post with nothing written.
    collectUpdates();
    try {
        Transaction transaction(*this);
        if (m_beforePost)
            m_beforePost(*this);
        // Copied after the handler has run, so that fields it sets are stored too. The buffer
        // itself stays intact if the write throws.
        std::vector<QVariant> values = m_buffer;
        std::int64_t rowid = 0;
        if (m_state == State::Insert) {
            rowid = m_file->insert(values);
        } else {
            rowid = m_current->rowid();
            m_file->update(*m_current, values, m_changed);
        }
        // As stored: the columns this edit left alone hold what they held.
        Row posted = m_file->storedRow(rowid).value_or(m_file->encode(rowid, values));
        // The edit is over before resync and the signals below, so a handler that moves the table
        // finds nothing to settle and does not post again.
        m_state = State::Browse;
        m_modified = false;
        m_buffer.clear();
        m_changed.clear();
        // An insert, or an edit that takes the record out of the filter, makes the old count
        // wrong.
        m_count.reset();
        resync(posted);
        notifyState();
        notify(&DataSource::datasetChanged);
        if (m_afterPost)
            m_afterPost(*this);
        transaction.commit();
    } catch (const RecordChanged&) {
        // The transaction has been destroyed by the time a handler runs, so changedError reads the
        // record again outside it.
        throw changedError(QStringLiteral("write to"));
    } catch (const sqlite::Failure& failure) {
        throw writeError(failure);
    }
}

// After a post: the posted record stays current while it is visible; a
// record the view no longer shows gives way to the next one (or the one
// before it when it was the last).
void Table::resync(const Row& posted)
{
    std::optional<Row> row = m_file->visibleRow(posted.rowid());
    if (!row) {
        // With a filter on one city and records A, B and C, giving B another city makes C current;
        // doing the same to C makes B current.
        std::vector<Row> neighbours = m_file->after(posted, TableFile::Direction::Forward, 1);
        if (neighbours.empty())
            neighbours = m_file->after(posted, TableFile::Direction::Backward, 1);
        row = front(neighbours);
    }
    // Both ends are reported only when no visible record is left.
    const bool none = !row;
    jumpTo(std::move(row), none, none);
}

void Table::cancel()
{
    if (!isEditing())
        return;
    const bool wasInsert = m_state == State::Insert;
    m_state = State::Browse;
    m_modified = false;
    m_buffer.clear();
    m_changed.clear();
    notifyState();
    // Only an insert sent datasetChanged for its new record, so only its cancellation has to send
    // it again.
    if (wasInsert)
        notify(&DataSource::datasetChanged);
    notify(&DataSource::recordChanged);
}

void Table::remove()
{
    checkActive();
    // A new record is not stored yet, so deleting it is the same as cancelling it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    checkCanModify();
    if (!m_current)
        throw error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    try {
        Transaction transaction(*this);
        if (m_beforeDelete)
            m_beforeDelete(*this);
        // Copied after the handler, which may have moved the table, and needed because jumpTo
        // below replaces m_current.
        const Row doomed = *m_current;
        // The record to show next is looked up while the doomed one is still in place; the one
        // before serves only when none follows.
        std::vector<Row> neighbours = m_file->after(doomed, TableFile::Direction::Forward, 1);
        if (neighbours.empty())
            neighbours = m_file->after(doomed, TableFile::Direction::Backward, 1);
        m_file->remove(doomed);
        // An edit under way ends with its record. As in post, the state changes before the signals
        // go out.
        m_state = State::Browse;
        m_modified = false;
        m_buffer.clear();
        m_changed.clear();
        m_count.reset();
        const bool none = neighbours.empty();
        jumpTo(front(neighbours), none, none);
        notifyState();
        notify(&DataSource::datasetChanged);
        transaction.commit();
    } catch (const RecordChanged&) {
        throw changedError(QStringLiteral("delete from"));
    } catch (const sqlite::Failure& failure) {
        throw writeError(failure);
    }
}

void Table::settle()
{
    if (!isEditing())
        return;
    // Controls may hold text not yet written to a field, and only after they hand it over does
    // m_modified tell the truth. An insert with nothing entered is thus cancelled, not posted. A
    // failed post throws, which stops the move that called settle.
    collectUpdates();
    if (m_modified)
        post();
    else
        cancel();
}

void Table::reread()
{
    checkActive();
    // A new record has no stored row, so an insert is left as it is.
    if (m_state == State::Insert || !m_current)
        return;
    std::optional<Row> stored = m_file->storedRow(m_current->rowid());
    if (!stored)
        throw error(QStringLiteral("Record/Key deleted."));
    if (m_state == State::Edit) {
        std::vector<QVariant> fresh = m_file->decode(*stored);
        // Merges column by column. If the user typed a City while another program changed the
        // Phone, the buffer ends up with the new Phone and the typed City.
        for (size_t i = 0; i < fresh.size(); ++i)
            if (m_changed[i])
                fresh[i] = m_buffer[i];
        m_buffer = std::move(fresh);
    }
    // The next post compares against this newer row, so it no longer trips over the same change.
    m_current = std::move(stored);
    ++m_revision;
    notify(&DataSource::recordChanged);
}

// Copies what restore puts back. The read-ahead queue is left out because restore empties it. The
// cast is there because restore later changes the table the snapshot points to.
std::unique_ptr<TableSnapshot> Table::snapshot() const
{
    auto taken = std::make_unique<TableSnapshot>();
    taken->table = const_cast<Table*>(this);
    taken->generation = m_generation;
    taken->revision = m_revision;
    taken->state = m_state;
    taken->modified = m_modified;
    taken->current = m_current;
    taken->buffer = m_buffer;
    taken->changed = m_changed;
    taken->bof = m_bof;
    taken->eof = m_eof;
    taken->indexName = m_indexName;
    taken->indexFieldNames = m_indexFieldNames;
    taken->filter = m_filter;
    taken->masterKey = m_masterKey;
    taken->count = m_count;
    return taken;
}

// Puts the table back as a transaction that rolled back found it, unless
// nothing changed since; false when nothing needed putting back. The bound
// controls are told afterwards (notifyRestored), once every table is back.
bool Table::restore(const TableSnapshot& taken) noexcept
{
    // After a close and reopen the saved row and buffer may not match the columns, so a differing
    // generation rules the snapshot out.
    if (taken.revision == m_revision || taken.generation != m_generation || !active())
        return false;
    m_state = taken.state;
    m_modified = taken.modified;
    m_current = taken.current;
    m_buffer = taken.buffer;
    m_changed = taken.changed;
    m_bof = taken.bof;
    m_eof = taken.eof;
    m_indexName = taken.indexName;
    m_indexFieldNames = taken.indexFieldNames;
    m_filter = taken.filter;
    m_masterKey = taken.masterKey;
    m_count = taken.count;
    forgetReadAhead();
    // The file still has the order and conditions set since the snapshot, so both are applied
    // again from the restored members, the order first as in open.
    guarded([this] {
        m_file->setOrder(orderFor(m_indexName, m_indexFieldNames));
        applyVisibility();
    });
    return true;
}

void Table::notifyRestored() noexcept
{
    guarded([this] {
        notifyState();
        notify(&DataSource::datasetChanged);
        notify(&DataSource::recordChanged);
    });
}

// Controls call this while updateRecord is being sent, because an exception must not travel
// through a Qt signal. The first error is kept and later ones are dropped.
void Table::rejectUpdate(std::exception_ptr error)
{
    if (!m_rejectedUpdate)
        m_rejectedUpdate = std::move(error);
}

// Asks the bound controls for what they hold; the first refusal ends the
// operation under way.
void Table::collectUpdates()
{
    // Clears a refusal left from outside a collection, so that it cannot end this one.
    m_rejectedUpdate = nullptr;
    notify(&DataSource::updateRecord);
    // The member is emptied before the throw, so the error is reported once.
    if (m_rejectedUpdate)
        std::rethrow_exception(std::exchange(m_rejectedUpdate, nullptr));
}

// ---- fields

Field* Table::findField(const QString& name) const
{
    for (Field* field : m_fields)
        if (field->name().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

Field& Table::field(const QString& name) const
{
    if (Field* found = findField(name))
        return *found;
    throw error(QStringLiteral("Field '%1' not found").arg(name));
}

QVariant Table::valueAt(int column, bool checked) const
{
    // An unbound field has column -1 and reads as blank, like any field of a closed table.
    if (!active() || column < 0)
        return {};
    // True when the value comes from the file and not from the user, since only a stored value can
    // fail to fit its kind. The browse test comes first because m_changed is empty outside an
    // edit.
    const bool stored = m_state != State::Insert && m_current && (m_state == State::Browse || !m_changed[size_t(column)]);
    if (checked && stored && !m_current->fits(size_t(column), m_file->columns()[size_t(column)].kind))
        throw unfitError(column);
    // During an insert m_current is still the earlier record, so the buffer has to be asked first.
    if (isEditing())
        return m_buffer[size_t(column)];
    return m_current ? m_current->value(size_t(column), m_file->columns()[size_t(column)].kind) : QVariant();
}

void Table::write(Field& target, const QVariant& value)
{
    checkActive();
    if (!isEditing())
        throw error(QStringLiteral("Dataset not in edit or insert mode"));
    if (target.kind() == FieldKind::AutoInc)
        throw error(QStringLiteral("Field '%1' cannot be modified").arg(target.name()));
    QVariant normalized = value::normalized(target.def(), value);
    QVariant& slot = m_buffer[size_t(target.m_column)];
    // Null and empty text can compare equal as variants, so blankness is compared as well. Writing
    // the same value again leaves m_modified alone, and settle can then cancel instead of posting.
    if (slot == normalized && slot.isNull() == normalized.isNull())
        return;
    slot = std::move(normalized);
    // Tells update which columns to write and reread which values to keep.
    m_changed[size_t(target.m_column)] = true;
    m_modified = true;
    // fieldChanged carries an argument and so does not go through notify, which would have raised
    // the revision.
    ++m_revision;
    for (size_t i = 0; i < m_sources.size(); ++i)
        Q_EMIT m_sources[i]->fieldChanged(&target);
}

// ---- data sources

void Table::attach(DataSource* source)
{
    m_sources.push_back(source);
}

void Table::detach(DataSource* source) noexcept
{
    std::erase(m_sources, source);
}

// Takes the signals without arguments. The revision rises even when no source is attached, since
// restore relies on it to see that the table changed.
template <typename Signal>
void Table::notify(Signal signal)
{
    ++m_revision;
    // By index: a handler may attach or detach sources meanwhile.
    for (size_t i = 0; i < m_sources.size(); ++i)
        Q_EMIT(m_sources[i]->*signal)();
}

void Table::notifyState()
{
    notify(&DataSource::stateChanged);
}

} // namespace dataset
