#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QMdiArea;

// The top-left corners of `count` cells tiled over `area` as the platform's
// horizontal tiling lays them out, column by column from the left and each
// column from the top: the whole part of the square root of `count` columns
// of equal width; each column but the last holds count / columns cells (whole
// part), the last the rest; each column's height is shared evenly.
QList<QPoint> tileCorners(const QRect& area, int count);

// Tiles the visible, not minimised child windows of `area`, the active one
// first and the others from the front, each to its cell's top-left corner at
// its own fixed size. Minimised windows stay lined up along the bottom, out
// of the tiled space; nothing outside the area changes (it scrolls instead).
void tileHorizontally(QMdiArea& area);
