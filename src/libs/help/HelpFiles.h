#pragma once

#include <QString>
#include <QStringList>

namespace help {

// The folders in which a program's help file is looked for, in this order:
// beside the executable, the data folder of an installation beside it
// (<prefix>/share/<dataFolder>), then the data folders of the user and the system.
QStringList searchDirectories(const QString& dataFolder);

// The absolute path of `fileName` in the first of `directories` that holds
// it; empty when none does.
QString locate(const QString& fileName, const QStringList& directories);

} // namespace help
