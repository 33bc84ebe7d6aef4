/*
 * Turns the signals of a data source into words in one list, in the order they arrive, until take
 * joins them and starts afresh.
 */
#include "EventLog.h"

#include <dataset/DataSource.h>
#include <dataset/Field.h>

namespace testsupport {

EventLog::EventLog(dataset::DataSource& source)
{
    connect(&source, &dataset::DataSource::stateChanged, this, [this] { m_events << QStringLiteral("state"); });
    connect(&source, &dataset::DataSource::datasetChanged, this, [this] { m_events << QStringLiteral("dataset"); });
    connect(&source, &dataset::DataSource::recordChanged, this, [this] { m_events << QStringLiteral("record"); });
    connect(&source, &dataset::DataSource::updateRecord, this, [this] { m_events << QStringLiteral("update"); });
    connect(&source, &dataset::DataSource::fieldChanged, this,
            [this](const dataset::Field* field) { m_events << QStringLiteral("field:") + field->name(); });
}

QString EventLog::take()
{
    // Leaves an empty list behind, so without new signals the next call returns an empty string.
    return std::exchange(m_events, {}).join(u';');
}

} // namespace testsupport
