#pragma once

#include <QByteArray>
#include <QString>

namespace dataset::sql {

// An identifier in double quotes, with embedded quotes doubled.
inline QByteArray quoted(const QString& identifier)
{
    QByteArray utf8 = identifier.toUtf8();
    utf8.replace('"', "\"\"");
    return '"' + utf8 + '"';
}

} // namespace dataset::sql
