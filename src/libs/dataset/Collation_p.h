#pragma once

// The collation of text indexes: letters compare without regard to case or
// accents first, and texts that are then equal are ordered by their exact
// code points, so the order is total and deterministic. Our own table, not
// ICU's: an index built today sorts the same with any library version.

#include "Collation.h"

#include <QString>

namespace dataset {

// Compares two UTF-8 texts in the collation's order (<0, 0, >0).
int foldCompare(const char* left, int leftSize, const char* right, int rightSize);

} // namespace dataset
