#pragma once

// The collation of our text indexes, for code that opens the table files with
// SQLite itself: register it on the connection before reading in index order
// or writing an indexed text column.

#include <QString>

struct sqlite3;

namespace dataset {

inline constexpr const char* foldCollationName = "FOLD";

void registerFoldCollation(sqlite3* db);

// The smallest text, in the collation's order, among all texts that fold like
// `text`: each letter replaced by its unaccented capital. Seeking with it
// finds the first key that equals `text` without regard to case or accents,
// and two texts compare alike at first exactly when their probes are equal.
QString foldProbe(const QString& text);

} // namespace dataset
