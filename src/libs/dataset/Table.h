#pragma once

#include "Errors.h"
#include "Field.h"
#include "Filter.h"
#include "Row.h"
#include "Schema.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace dataset {

class Database;
class DataSource;
class TableFile;
class TableSnapshot;
class Transaction;
struct IndexInfo;

namespace sqlite {
class Failure;
}

// A table component: one file, one cursor. Everything bound to it shares
// that cursor, its current index, its filter and its edit state.
//
// Every move of the cursor first settles a pending edit: posted (with the
// events) when anything was changed, cancelled otherwise.
class Table {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Handler = std::function<void(Table&)>;

    explicit Table(QString name);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const QString& name() const { return m_name; }

    // Where the file is found; fixed while the table is open.
    void setDirectory(const QString& directory);
    const QString& directory() const { return m_directory; }
    void setFileName(const QString& fileName);
    const QString& fileName() const { return m_fileName; }
    QString filePath() const;
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }
    // The connection the table opens its file on (see Database); without
    // one the table has a database of its own. Fixed while the table is open.
    void setDatabase(Database* database);
    Database& database() const { return *m_database; }

    // A persistent field, bound to the file's column of the same name when
    // the table opens. A table without persistent fields offers every column.
    Field& addField(const FieldDef& def, const QString& editMask = {});

    // Index names match without regard to case; setting the same text again
    // does nothing, another text settles and reorders, keeping the record.
    const QString& indexName() const { return m_indexName; }
    void setIndexName(const QString& name);
    // Orders by the index whose first fields are these.
    void setIndexFieldNames(const QStringList& fields);

    // Makes this a detail view: it shows only the records whose first index
    // fields equal the master's fields; a blank or unknown key shows none.
    void setMasterSource(DataSource* master, const QStringList& masterFields);

    // Event handlers; throwing Abort from one cancels the operation, and the
    // Abort reaches the caller of post() or remove().
    void setBeforePost(Handler handler) { m_beforePost = std::move(handler); }
    void setAfterPost(Handler handler) { m_afterPost = std::move(handler); }
    void setBeforeDelete(Handler handler) { m_beforeDelete = std::move(handler); }

    // Opens the file, binds the fields, selects the index, installs a filter
    // set earlier and stands on the first visible record.
    void open();
    // Drops a pending edit without posting it.
    void close();
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool modified() const { return m_modified; }
    bool canModify() const { return active() && !m_readOnly; }

    // On an empty view, edit() inserts.
    void edit();
    void insert();
    // One transaction with the events (see Transaction): what beforePost and
    // afterPost write commits with the record, or nothing does. An edit
    // writes the fields it changed, provided they and the record's code
    // still hold what was read; else it is refused, the record read again
    // and the changes kept for another post.
    void post();
    void cancel();
    // Deleting a record being inserted cancels it; otherwise moves to the
    // next record (the previous one when it was the last). Refused, like a
    // post, when the stored record is no longer the one read.
    void remove();
    // Posts a modified pending edit, cancels an unmodified one.
    void settle();
    // Reads the current record again from the file; while it is being
    // edited, the fields this edit changed keep their new values. Throws
    // when the record is no longer stored.
    void reread();
    // For a bound control that cannot write what it holds when asked through
    // DataSource::updateRecord: the post or settle under way fails with this
    // error instead of going on without the control's value.
    void rejectUpdate(std::exception_ptr error);

    void first();
    void last();
    void next();
    void prior();
    // Exact search on the current index's first fields; stays put when
    // nothing matches.
    bool findKey(const QVariantList& values);
    // The first record whose key is equal to or greater than `text` on the
    // current index's first field, the text cut to the field's width; an
    // empty text finds the first record, a text past every key the last.
    void findNearest(const QString& text);
    // The first record, in the cursor's order, whose field equals `value`
    // exactly; stays put when there is none.
    bool locate(const QString& fieldName, const QVariant& value);

    // The rowid of the current record; moving back to it settles first and
    // fails (returns false) when the record is not visible.
    std::optional<std::int64_t> bookmark() const;
    bool gotoBookmark(std::int64_t rowid);
    // Visible records in the cursor's order, read without moving the cursor,
    // for lists and grids; and how many visible records precede the current one.
    std::vector<Row> visibleRows(int offset, int count) const;
    int currentPosition() const;
    // Reads from a known record (keyset), so their cost does not grow with
    // the position: up to `count` visible records after `from` (before it,
    // going backward) in the cursor's order, nearest first; from the first
    // (the last) visible record when `from` is null.
    std::vector<Row> visibleRowsFrom(const Row* from, bool forward, int count) const;
    // As visibleRows, with the offset counted back from the last visible
    // record; the records come last first.
    std::vector<Row> visibleRowsFromEnd(int offset, int count) const;
    // How many visible records precede `row` in the cursor's order.
    int visibleRowsBefore(const Row& row) const;
    // The record the cursor stands on, as read; null when there is none.
    const Row* currentRecord() const { return m_current ? &*m_current : nullptr; }
    // The record findNearest(text) would stand on, found without moving;
    // none when the text is past every key or nothing is visible.
    std::optional<Row> nearestRow(const QString& text) const;
    // Whether the current order's first key is this text field, ascending and
    // without regard to case or accents: then texts that begin alike (so
    // compared) stand together, from nearestRow(beginning) on.
    bool orderGroupsBeginnings(const QString& fieldName) const;

    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const { return !m_current && m_state != State::Insert; }
    // The visible records, not counting one being inserted.
    int recordCount() const;

    Field& field(const QString& name) const;
    Field* findField(const QString& name) const;
    const std::vector<Field*>& fields() const { return m_fields; }

    // Installs (or with nullopt removes) the filter; see Filter.
    void setFilter(std::optional<FilterExpression> filter);
    // Removes the filter without settling; for destructors.
    void dropFilter() noexcept;
    bool filtered() const { return m_filter.has_value(); }

private:
    friend class Field;
    friend class DataSource;
    friend class Database;
    friend class Transaction;
    // The value of a column of the current record; `checked` throws for a
    // stored value that does not fit the field, which reads as blank otherwise.
    QVariant valueAt(int column, bool checked = true) const;
    void write(Field& field, const QVariant& value);
    void attach(DataSource* source);
    void detach(DataSource* source) noexcept;

    DatabaseError error(const QString& message) const;
    DatabaseError writeError(const sqlite::Failure& failure) const;
    DatabaseError unfitError(int column) const;
    DatabaseError changedError(const QString& operation);
    std::unique_ptr<TableSnapshot> snapshot() const;
    bool restore(const TableSnapshot& snapshot) noexcept;
    void notifyRestored() noexcept;
    void checkActive() const;
    void checkCanModify() const;
    void bindFields();
    const IndexInfo& findIndex(const QString& name) const;
    const IndexInfo& findIndexOn(const QStringList& fields) const;
    IndexInfo orderFor(const QString& name, const QStringList& fields) const;
    void switchOrder(const QString& name, const QStringList& fields);
    void applyVisibility();
    std::optional<QVariantList> masterKey() const;
    void followMaster();
    QVariant nearestProbe(const QString& text) const;
    void moveTo(std::optional<Row> row, bool bof, bool eof);
    void jumpTo(std::optional<Row> row, bool bof, bool eof);
    void firstVisible();
    void lastVisible();
    void step(bool forward);
    void resync(const Row& posted);
    void forgetReadAhead();
    void notifyState();
    void collectUpdates();
    template <typename Signal>
    void notify(Signal signal);

    QString m_name;
    QString m_directory;
    QString m_fileName;
    bool m_readOnly = false;
    std::vector<std::unique_ptr<Field>> m_persistent;
    std::vector<std::unique_ptr<Field>> m_dynamic;
    std::vector<Field*> m_fields;
    QString m_indexName;
    QStringList m_indexFieldNames;
    std::optional<FilterExpression> m_filter;
    DataSource* m_master = nullptr;
    QStringList m_masterFields;
    std::optional<QVariantList> m_masterKey; // the key the view shows; none for an empty view
    std::unique_ptr<QObject> m_masterLink;
    Handler m_beforePost;
    Handler m_afterPost;
    Handler m_beforeDelete;
    std::vector<DataSource*> m_sources;
    std::exception_ptr m_rejectedUpdate;

    std::unique_ptr<Database> m_ownDatabase;
    Database* m_database = nullptr;
    std::unique_ptr<TableFile> m_file;
    std::uint64_t m_generation = 0; // counts opens and closes
    mutable std::uint64_t m_revision = 0; // counts changes anyone could see
    State m_state = State::Inactive;
    bool m_modified = false;
    std::optional<Row> m_current; // while editing: the record as read when the edit began
    std::vector<QVariant> m_buffer; // the record being edited or inserted, a value per column
    std::vector<bool> m_changed; // the columns this edit wrote
    std::deque<Row> m_ahead; // read-ahead in the direction of the last steps
    bool m_aheadForward = true;
    int m_batch = 0;
    bool m_bof = true;
    bool m_eof = true;
    mutable std::optional<int> m_count;
};

} // namespace dataset
