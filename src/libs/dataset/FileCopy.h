#pragma once

#include <QString>

namespace dataset {

// Whether the file at `path` begins as a table file of the engine does.
bool isTableFile(const QString& path);

// Copies the table file `source` to `target` (made or replaced) through the
// storage itself, in one read transaction, so that another program writing
// to the file meanwhile cannot tear the copy. Throws DatabaseError naming
// the file.
void copyTableFile(const QString& source, const QString& target);

} // namespace dataset
