/*
 * Arranges the child windows of an MDI area in columns: tileHorizontally picks the windows and the
 * free space, tileCorners computes the positions, and the windows are moved without being resized.
 */
#include "Tiling.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cmath>

QList<QPoint> tileCorners(const QRect& area, int count)
{
    QList<QPoint> corners;
    if (count <= 0)
        return corners;
    // With count at least 1, columns is never 0. Five cells in 600 x 400 at the origin give
    // columns at x 0 and 300: the first has 2 cells at y 0 and 200, the last 3 at y 0, 133 and
    // 266.
    const int columns = int(std::sqrt(double(count)));
    const int perColumn = count / columns;
    for (int column = 0; column < columns; ++column) {
        const int cells = column < columns - 1 ? perColumn : count - perColumn * (columns - 1);
        // Products in 64 bits: an area may be as large as the window system allows.
        const auto x = area.left() + int(qint64(area.width()) * column / columns);
        for (int cell = 0; cell < cells; ++cell)
            corners << QPoint(x, area.top() + int(qint64(area.height()) * cell / cells));
    }
    return corners;
}

void tileHorizontally(QMdiArea& area)
{
    QList<QMdiSubWindow*> frontFirst = area.subWindowList(QMdiArea::StackingOrder);
    // StackingOrder lists the topmost window last.
    std::reverse(frontFirst.begin(), frontFirst.end());
    if (QMdiSubWindow* active = area.activeSubWindow(); active && frontFirst.removeOne(active))
        frontFirst.prepend(active);

    QList<QMdiSubWindow*> tiled;
    QRect space = area.viewport()->rect();
    for (QMdiSubWindow* window : std::as_const(frontFirst)) {
        if (!window->isVisible())
            continue;
        if (window->isMinimized())
            space.setBottom(std::min(space.bottom(), window->y() - 1));
        else
            tiled << window;
    }
    const QList<QPoint> corners = tileCorners(space, int(tiled.size()));
    for (qsizetype i = 0; i < tiled.size(); ++i)
        tiled[i]->move(corners[i]);
}
