/*
 * Paints hand-made pages onto white images and judges the result by counting dark pixels. paint()
 * picks a resolution and zoom, ink() and firstInkColumn() measure the image, and the tests compare
 * those measures with positions in hundredths of a millimetre. The cover tests work at 254 dpi,
 * where a pixel is a tenth of a millimetre and ten units make one pixel. The last test checks
 * which font family stands in for a requested one.
 */
#include <TestApplication.h>

#include <report/PagePainter.h>

#include <QImage>
#include <QPainter>
#include <QTest>

using report::Page;
using report::PageItem;
using report::PagePainter;

namespace {

// The format holds a single font, so index 0 is the one valid font index for the pages here.
report::PageFormat format()
{
    report::PageFormat result;
    result.fonts = {report::Font()};
    return result;
}

PageItem text(const QString& content, int left, int top)
{
    PageItem item;
    item.left = left;
    item.top = top;
    item.height = 450;
    item.text = content;
    return item;
}

// The page painted at `dpi` and `zoom` on white.
QImage paint(const Page& page, int dpi, double zoom = 1.0)
{
    // An inch is 2540 units, so dpi / 2540 gives pixels per unit. The image is as wide as A4 but
    // only 50 mm high, which is enough for the lines placed near the top.
    const double pixelsPerUnit = dpi / 2540.0 * zoom;
    QImage image(qCeil(21000 * pixelsPerUnit), qCeil(5000 * pixelsPerUnit), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    const PagePainter pagePainter(format());
    // setUnits() maps page units to the image's pixels and has to come before paint(), which draws
    // in those units.
    pagePainter.setUnits(painter, image, zoom);
    pagePainter.paint(page, painter);
    return image;
}

// Dark pixels in a rectangle given in hundredths of a millimetre.
int ink(const QImage& image, double pixelsPerUnit, const QRect& units)
{
    // The rectangle must lie inside the image. QRect::bottom() is top + height - 1, and partly
    // covered pixels count: at 0.1 pixels per unit, a top of 1050 and a height of 200 give rows
    // 105 to 124.
    int dark = 0;
    for (int y = qFloor(units.top() * pixelsPerUnit); y < qCeil(units.bottom() * pixelsPerUnit); ++y)
        for (int x = qFloor(units.left() * pixelsPerUnit); x < qCeil(units.right() * pixelsPerUnit); ++x)
            dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    return dark;
}

// The leftmost column with ink.
int firstInkColumn(const QImage& image)
{
    // Goes column by column, so the first hit is the leftmost one whatever its height. A blank
    // image gives -1.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 160)
                return x;
    return -1;
}

} // namespace

class PagePainterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aLaterTextCoversAnEarlierOne();
    void textsDoNotCoverTheLineAbove();
    void zoomScalesFromThePapersCorner_data();
    void zoomScalesFromThePapersCorner();
    void arialIsDrawnWithLiberationSans();
};

void PagePainterTest::aLaterTextCoversAnEarlierOne()
{
    const double pixelsPerUnit = 254 / 2540.0;
    Page longValue;
    longValue.items = {text(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), 1000, 1000)};
    Page covered = longValue;
    covered.items.push_back(text(QStringLiteral("."), 3000, 1000));
    const double dotWidth = PagePainter(format()).textWidth(0, QStringLiteral("."));
    // The upper part of the dot's box, where the dot itself leaves no ink.
    const QRect box(3000, 1050, int(dotWidth), 200);
    // The first check proves that the long value has ink in the box, without which the zero below
    // would mean nothing. Items are painted in list order, and the dot clears a box as wide as its
    // own text.
    QVERIFY(ink(paint(longValue, 254), pixelsPerUnit, box) > 10);
    QCOMPARE(ink(paint(covered, 254), pixelsPerUnit, box), 0);
    // Past the dot's box the long value shows again.
    QVERIFY(ink(paint(covered, 254), pixelsPerUnit, QRect(3000 + int(dotWidth) + 30, 1050, 300, 200)) > 10);
}

void PagePainterTest::textsDoNotCoverTheLineAbove()
{
    // Lines 4.23 mm apart: the boxes are 4.50 mm high, the ink of a line ends above the next.
    const double pixelsPerUnit = 254 / 2540.0;
    Page page;
    page.items = {text(QStringLiteral("Águia pqgjy"), 1000, 1000), text(QStringLiteral("Segunda linha"), 1000, 1423)};
    Page alone;
    alone.items = {page.items.front()};
    // The second line starts 423 units below the first, so its box overlaps the first one's by 27.
    // Equal counts above that line show that the descenders of "pqgjy" were not erased.
    QCOMPARE(ink(paint(page, 254), pixelsPerUnit, QRect(1000, 1000, 4000, 423)),
             ink(paint(alone, 254), pixelsPerUnit, QRect(1000, 1000, 4000, 423)));
}

void PagePainterTest::zoomScalesFromThePapersCorner_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("zoom");
    QTest::newRow("screen") << 96 << 1.0;
    QTest::newRow("screen, twice") << 96 << 2.0;
    QTest::newRow("printer") << 300 << 1.0;
}

void PagePainterTest::zoomScalesFromThePapersCorner()
{
    QFETCH(int, dpi);
    QFETCH(double, zoom);
    Page page;
    page.items = {text(QStringLiteral("I"), 10000, 1000)};
    const int column = firstInkColumn(paint(page, dpi, zoom));
    // 100 mm from the corner, the stem of the I a little further in.
    const double expected = 100 / 25.4 * dpi * zoom;
    // At 96 dpi the 100 mm are 377.95 pixels. One pixel less is allowed for rounding and 0.6 mm
    // (2.27 pixels) more for the space beside the stem, so columns 377 to 380 pass.
    QVERIFY2(column >= expected - 1 && column <= expected + 0.6 / 25.4 * dpi * zoom, qPrintable(QString::number(column)));
}

void PagePainterTest::arialIsDrawnWithLiberationSans()
{
    QCOMPARE(report::drawingFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    QCOMPARE(report::drawingFamily(QStringLiteral("arial")), QStringLiteral("Liberation Sans"));
    // Families other than Arial follow Qt's substitution table. That table is shared by the whole
    // process, so the entry is taken out again below.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QCOMPARE(report::drawingFamily(QStringLiteral("MS Sans Serif")), QStringLiteral("DejaVu Sans"));
    QFont::removeSubstitutions(QStringLiteral("MS Sans Serif"));
}

TOMARIL_TEST_MAIN(PagePainterTest)
#include "tst_pagepainter.moc"
