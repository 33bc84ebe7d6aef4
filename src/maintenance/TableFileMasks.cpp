/*
 * Holds one set of file masks, built on the first call and shared.
 */
#include "TableFileMasks.h"

const archive::FileMasks& tableFileMasks()
{
    static const archive::FileMasks masks(
        {QStringLiteral("*.db"), QStringLiteral("*.px"), QStringLiteral("*.xg*"), QStringLiteral("*.yg"), QStringLiteral("*.val")});
    return masks;
}
