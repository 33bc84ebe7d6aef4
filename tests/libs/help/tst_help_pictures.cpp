/*
 * Checks the SVG icons in the Qt resource against one table of paths and sizes. The table serves
 * as the expected set of files in one test and, through addPictureRows, as the data rows of the
 * two others, which render each icon in its normal and its disabled state. An icon added to or
 * removed from the resource therefore needs the same change in the table.
 */
#include <TestApplication.h>

#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>

namespace {

struct Picture {
    const char* path;
    int size;
};

// Every picture of the program's resource, with the size it is drawn for.
constexpr Picture pictures[] = {
    {":/icons/tomaril.svg", 32},    {":/icons/biblioteca.svg", 32}, {":/icons/clientes.svg", 32},
    {":/icons/retirada.svg", 32},   {":/icons/retorno.svg", 32},    {":/icons/pesquisa.svg", 32},
    {":/icons/pesquisa-comentario.svg", 32},                        {":/icons/disquetes.svg", 32},
    {":/icons/backup.svg", 32},     {":/icons/restore.svg", 32},    {":/icons/termina.svg", 32},
    {":/icons/mao.svg", 16},        {":/icons/visto.svg", 16},      {":/icons/proibido.svg", 16},
};

// Counts pixels with an alpha above 128, so empty ground and faint antialiased edges don't add to
// the covered area.
int opaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    return count;
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theResourceHoldsExactlyThePictures();
    void rendersAtItsSize_data();
    void rendersAtItsSize();
    void disabledStateIsGrey_data();
    void disabledStateIsGrey();

private:
    static void addPictureRows();
};

void PicturesTest::theResourceHoldsExactlyThePictures()
{
    QSet<QString> expected;
    for (const Picture& picture : pictures)
        expected << QString::fromLatin1(picture.path);
    QSet<QString> present;
    for (QDirIterator it(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        present << it.next();
    // Comparing sets finds a missing picture as well as one that is not in the table, in
    // subfolders too.
    QCOMPARE(present, expected);
}

void PicturesTest::addPictureRows()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    for (const Picture& picture : pictures)
        QTest::newRow(picture.path) << QString::fromLatin1(picture.path) << picture.size;
}

void PicturesTest::rendersAtItsSize_data()
{
    addPictureRows();
}

void PicturesTest::rendersAtItsSize()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    // The size written in the SVG itself has to agree with the table, not only the size the icon
    // is scaled to.
    QCOMPARE(renderer.defaultSize(), QSize(size, size));

    const QPixmap pixmap = QIcon(path).pixmap(size, size);
    QCOMPARE(pixmap.size(), QSize(size, size));
    const QImage image = pixmap.toImage();
    // A picture fills a good part of its square and is no flat patch of one colour.
    QVERIFY(opaquePixels(image) > size * size / 8);
    QSet<QRgb> colours;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            colours << image.pixel(x, y);
    // Transparency counts as one of the three values if it occurs.
    QVERIFY(colours.size() >= 3);

    // Four times the side is sixteen times the area, so the one-eighth share stays the same: size
    // 32 gives 128 x 128 pixels, of which more than 2048 must be covered.
    QImage large(4 * size, 4 * size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage is uninitialised; without the fill the count would include random pixels.
    large.fill(Qt::transparent);
    QPainter painter(&large);
    renderer.render(&painter);
    painter.end();
    QVERIFY(opaquePixels(large) > 16 * size * size / 8);
}

void PicturesTest::disabledStateIsGrey_data()
{
    addPictureRows();
}

void PicturesTest::disabledStateIsGrey()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage image = QIcon(path).pixmap(size, size, QIcon::Disabled).toImage();
    // Needed because the loop skips transparent pixels: an empty pixmap would otherwise pass.
    QVERIFY(opaquePixels(image) > 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Saturation runs from 0 to 255, so below 40 allows a slight tint. On failure the
            // message gives the pixel's x,y.
            if (colour.alpha() > 0)
                QVERIFY2(colour.hslSaturation() < 40, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
}

TOMARIL_TEST_MAIN(PicturesTest)
#include "tst_help_pictures.moc"
