#pragma once

// The collation of our text indexes, for code that opens the table files with
// SQLite itself: register it on the connection before reading in index order
// or writing an indexed text column.

struct sqlite3;

namespace dataset {

inline constexpr const char* foldCollationName = "FOLD";

void registerFoldCollation(sqlite3* db);

} // namespace dataset
