/*
 * Ties a control to one named field of the table behind a data source. Signals of the source come
 * in and leave as the single changed(), while updateRecord runs the stored writer in the other
 * direction. Table and field are looked up at each call and not kept, so the answers are null or
 * false while the source, table or name is absent.
 */
#include "FieldLink.h"

#include <dataset/DataSource.h>
#include <dataset/Errors.h>
#include <dataset/Field.h>
#include <dataset/Table.h>

namespace dbwidgets {

FieldLink::FieldLink(QObject* parent)
    : QObject(parent)
{
}

void FieldLink::setDataSource(dataset::DataSource* source)
{
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    connectSource();
    Q_EMIT changed();
}

void FieldLink::setFieldName(const QString& name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    Q_EMIT changed();
}

void FieldLink::connectSource()
{
    if (!m_source)
        return;
    using dataset::DataSource;
    connect(m_source, &DataSource::recordChanged, this, &FieldLink::changed);
    connect(m_source, &DataSource::stateChanged, this, &FieldLink::changed);
    // The null test matters for an incomplete link: its own field() is null too and would
    // otherwise match.
    connect(m_source, &DataSource::fieldChanged, this, [this](const dataset::Field* written) {
        if (written && written == field())
            Q_EMIT changed();
    });
    connect(m_source, &DataSource::updateRecord, this, &FieldLink::writeForPost);
    // The QPointer is already null when destroyed is emitted, so listeners find no source.
    connect(m_source, &QObject::destroyed, this, &FieldLink::changed);
}

dataset::Table* FieldLink::table() const
{
    return m_source ? m_source->table() : nullptr;
}

dataset::Field* FieldLink::field() const
{
    dataset::Table* bound = table();
    return bound && !m_fieldName.isEmpty() ? bound->findField(m_fieldName) : nullptr;
}

bool FieldLink::editing() const
{
    const dataset::Table* bound = table();
    return bound && bound->isEditing();
}

bool FieldLink::canStartEdit() const
{
    const dataset::Table* bound = table();
    return m_source && m_source->autoEdit() && bound && bound->state() == dataset::Table::State::Browse
        && bound->canModify();
}

bool FieldLink::edit()
{
    bool editable = false;
    dataset::guarded([&] { editable = m_source && m_source->ensureEditing(); });
    return editable;
}

void FieldLink::writeForPost()
{
    if (!m_writer)
        return;
    // The writer runs inside the source's signal, so its exception is caught here and handed to
    // the table.
    try {
        m_writer();
    } catch (...) {
        if (dataset::Table* bound = table())
            bound->rejectUpdate(std::current_exception());
    }
}

} // namespace dbwidgets
