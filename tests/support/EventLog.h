#pragma once

#include <QObject>
#include <QStringList>

namespace dataset {
class DataSource;
}

namespace testsupport {

// Records what a data source tells its controls, as "state;record;field:Nome".
class EventLog : public QObject {
public:
    explicit EventLog(dataset::DataSource& source);
    // The events since the last call, joined by ';'.
    QString take();

private:
    QStringList m_events;
};

} // namespace testsupport
