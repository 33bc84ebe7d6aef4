#pragma once

#include <archive/FileMasks.h>

// The files that a backup takes from the data directory and a restore brings
// back: "*.db", "*.px", "*.xg*", "*.yg", "*.val".
const archive::FileMasks& tableFileMasks();
