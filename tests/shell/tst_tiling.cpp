// "Lado a lado": the cells of the horizontal tiling, and the child windows
// moved to them at their own size.
#include <TestApplication.h>

#include <shell/Tiling.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

using Corners = QList<QPoint>;

namespace {

// A child window of a fixed size, as every MDI child of the program is.
QMdiSubWindow* addFixedChild(QMdiArea& area, const QString& name, const QSize& size = {300, 200})
{
    auto* window = area.addSubWindow(new QWidget);
    window->setObjectName(name);
    window->setFixedSize(size);
    window->show();
    return window;
}

} // namespace

class TilingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void corners_data();
    void corners();
    void windowsGoToTheirCells_data();
    void windowsGoToTheirCells();
    void minimisedAndHiddenWindowsStayWhereTheyAre();
};

void TilingTest::corners_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("count");
    QTest::addColumn<Corners>("corners");
    // In the rows below the number of columns is the whole part of the square root of the count: 3
    // gives one, 5 and 8 give two, 9 gives three. Cells are numbered down each column in turn, and
    // with five windows the later column takes the odd one.
    const QRect area(0, 0, 1200, 900);
    QTest::newRow("none") << area << 0 << Corners{};
    QTest::newRow("one") << area << 1 << Corners{{0, 0}};
    QTest::newRow("two, one above the other") << area << 2 << Corners{{0, 0}, {0, 450}};
    QTest::newRow("three in one column") << area << 3 << Corners{{0, 0}, {0, 300}, {0, 600}};
    QTest::newRow("five: two, then three") << area << 5
                                           << Corners{{0, 0}, {0, 450}, {600, 0}, {600, 300}, {600, 600}};
    QTest::newRow("nine: three by three") << area << 9
                                          << Corners{{0, 0},   {0, 300},   {0, 600},   {400, 0},  {400, 300},
                                                     {400, 600}, {800, 0}, {800, 300}, {800, 600}};
    QTest::newRow("eight: two columns of four") << area << 8
                                                << Corners{{0, 0},   {0, 225},   {0, 450},   {0, 675},
                                                           {600, 0}, {600, 225}, {600, 450}, {600, 675}};
    // 700 / 3 is 233 with the remainder dropped, so the cells start at 20, 20 + 233 = 253 and 20 +
    // 466 = 486; the area's own corner is added to each.
    QTest::newRow("uneven sizes, shifted area") << QRect(10, 20, 1000, 700) << 3
                                                << Corners{{10, 20}, {10, 253}, {10, 486}};
}

void TilingTest::corners()
{
    QFETCH(QRect, area);
    QFETCH(int, count);
    QFETCH(Corners, corners);
    QCOMPARE(tileCorners(area, count), corners);
}

void TilingTest::windowsGoToTheirCells_data()
{
    QTest::addColumn<int>("count");
    for (const int count : {0, 1, 2, 5, 9})
        QTest::addRow("%d windows", count) << count;
}

// The active window takes the first cell, the others follow from the front.
void TilingTest::windowsGoToTheirCells()
{
    QFETCH(int, count);
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    QList<QMdiSubWindow*> windows;
    // Widths of 250, 260, 270 and so on make the windows distinguishable, so the size check below
    // would notice a mix-up or a stretched window.
    for (int i = 0; i < count; ++i)
        windows << addFixedChild(area, QStringLiteral("Janela%1").arg(i), {250 + 10 * i, 150});
    // The second window is activated, not the last one made, to tell the rule for the active
    // window apart from the stacking order.
    if (count > 1)
        area.setActiveSubWindow(windows[1]);

    tileHorizontally(area);

    QList<QMdiSubWindow*> expectedOrder = windows;
    // The last window made lies in front, so the order is reversed first and the active one then
    // moved to the head: with five windows 1, 4, 3, 2, 0.
    std::reverse(expectedOrder.begin(), expectedOrder.end());
    if (count > 1) {
        expectedOrder.removeOne(windows[1]);
        expectedOrder.prepend(windows[1]);
    }
    const Corners corners = tileCorners(area.viewport()->rect(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(expectedOrder[i]->pos(), corners[i]);
        QCOMPARE(expectedOrder[i]->size(), QSize(250 + 10 * windows.indexOf(expectedOrder[i]), 150));
    }
    // Tiling must leave the activation alone. A single window is active without being chosen.
    if (count > 0)
        QCOMPARE(area.activeSubWindow(), count > 1 ? windows[1] : windows[0]);
}

void TilingTest::minimisedAndHiddenWindowsStayWhereTheyAre()
{
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    QMdiSubWindow* first = addFixedChild(area, QStringLiteral("Primeira"));
    QMdiSubWindow* minimised = addFixedChild(area, QStringLiteral("Minimizada"));
    QMdiSubWindow* hidden = addFixedChild(area, QStringLiteral("Oculta"));
    QMdiSubWindow* second = addFixedChild(area, QStringLiteral("Segunda"));
    // A spot that is no cell corner, so a move by the tiling would show.
    hidden->move(123, 45);
    hidden->hide();
    minimised->showMinimized();
    area.setActiveSubWindow(first);
    // Read after the last change of activation, right before tiling, as the reference for both its
    // place and the space left.
    const QRect minimisedPlace = minimised->geometry();
    QVERIFY(minimisedPlace.bottom() >= area.viewport()->height() - 1); // lined up at the bottom

    tileHorizontally(area);

    QCOMPARE(minimised->geometry(), minimisedPlace);
    QVERIFY(minimised->isMinimized());
    QCOMPARE(hidden->pos(), QPoint(123, 45));
    // Two windows share the space above the minimised one.
    QRect space = area.viewport()->rect();
    // QRect counts the bottom row as inside, so the space ends one row above the minimised window
    // and is exactly minimisedPlace.top() high. Two windows make one column, which puts the second
    // at half of that.
    space.setBottom(minimisedPlace.top() - 1);
    QCOMPARE(first->pos(), tileCorners(space, 2)[0]);
    QCOMPARE(second->pos(), tileCorners(space, 2)[1]);
    QCOMPARE(second->pos().y(), minimisedPlace.top() / 2);
}

TOMARIL_TEST_MAIN(TilingTest)
#include "tst_tiling.moc"
