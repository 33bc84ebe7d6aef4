/*
 * Links controls to one table: registers with it, leaves it when another is set or the source is
 * destroyed, and starts an edit on request where autoEdit and the table allow it.
 */
#include "DataSource.h"

#include "Table.h"

namespace dataset {

DataSource::DataSource(QObject* parent)
    : QObject(parent)
{
}

DataSource::~DataSource()
{
    setTable(nullptr);
}

void DataSource::setTable(Table* table)
{
    if (table == m_table)
        return;
    if (m_table)
        m_table->detach(this);
    m_table = table;
    if (m_table)
        m_table->attach(this);
    Q_EMIT stateChanged();
    Q_EMIT recordChanged();
}

bool DataSource::ensureEditing()
{
    if (!m_table || !m_table->active())
        return false;
    if (m_autoEdit && m_table->state() == Table::State::Browse && m_table->canModify())
        m_table->edit();
    return m_table->isEditing();
}

} // namespace dataset
