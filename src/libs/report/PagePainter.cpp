#include "PagePainter.h"

#include "ReportError.h"

#include <QFontInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace report {

namespace {

// The thin pen of a rule: a quarter of a millimetre.
constexpr double rulePenMillimetres = 0.25;

QFont drawingFont(const Font& font, int unitsPerMillimetre)
{
    QFont drawn(drawingFamily(font.family));
    drawn.setPixelSize(qMax(1, qRound(font.pointSize * 25.4 / 72.0 * unitsPerMillimetre)));
    drawn.setBold(font.bold);
    drawn.setHintingPreference(QFont::PreferNoHinting);
    return drawn;
}

QPageSize paperSize(const PageFormat& format)
{
    const double units = format.unitsPerMillimetre;
    return QPageSize(QSizeF(format.paper.paperWidth / units, format.paper.paperHeight / units), QPageSize::Millimeter);
}

} // namespace

QString drawingFamily(const QString& family)
{
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return QFontInfo(QFont(family)).family();
}

PagePainter::PagePainter(const PageFormat& format)
    : m_format(format)
{
    for (const Font& font : m_format.fonts) {
        m_fonts.push_back(drawingFont(font, m_format.unitsPerMillimetre));
        m_metrics.emplace_back(m_fonts.back());
        m_glyphs.push_back({QRawFont::fromFont(m_fonts.back()), {}});
    }
}

void PagePainter::setUnits(QPainter& painter, const QPaintDevice& device, double zoom) const
{
    const double perUnit = zoom / (25.4 * m_format.unitsPerMillimetre);
    painter.scale(device.logicalDpiX() * perUnit, device.logicalDpiY() * perUnit);
}

const PagePainter::Glyph& PagePainter::glyph(quint16 font, char32_t character) const
{
    FontGlyphs& glyphs = m_glyphs.at(font);
    auto found = glyphs.byCharacter.constFind(character);
    if (found == glyphs.byCharacter.constEnd()) {
        const QList<quint32> index = glyphs.raw.glyphIndexesForString(QString::fromUcs4(&character, 1));
        const quint32 glyph = index.value(0);
        found = glyphs.byCharacter.insert(character, {glyph, glyphs.raw.advancesForGlyphIndexes({glyph}).value(0).x()});
    }
    return *found;
}

// Laid out glyph by glyph from the face's own advances: texts are single
// lines of plain words, and shaping each of them again on every page is
// most of the cost of a long PDF. None when the face lacks a character.
std::optional<QGlyphRun> PagePainter::glyphRun(quint16 font, const QString& text) const
{
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    double x = 0;
    for (const char32_t character : text.toUcs4()) {
        const Glyph& g = glyph(font, character);
        if (g.index == 0)
            return std::nullopt;
        indexes << g.index;
        positions << QPointF(x, 0);
        x += g.advance;
    }
    QGlyphRun run;
    run.setRawFont(m_glyphs.at(font).raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return run;
}

double PagePainter::textWidth(quint16 font, const QString& text) const
{
    double width = 0;
    for (const char32_t character : text.toUcs4()) {
        const Glyph& g = glyph(font, character);
        if (g.index == 0)
            return m_metrics.at(font).horizontalAdvance(text);
        width += g.advance;
    }
    return width;
}

void PagePainter::paint(const Page& page, QPainter& painter) const
{
    painter.save();
    const QPen rulePen(Qt::black, rulePenMillimetres * m_format.unitsPerMillimetre, Qt::SolidLine, Qt::FlatCap);
    // What is on the paper so far: text elements are white and not
    // transparent, so one covers what an earlier element drew under it
    // (white on the still white paper elsewhere changes nothing).
    std::vector<QRectF> drawn;
    drawn.reserve(page.items.size());
    const auto coversSomething = [&drawn](const QRectF& box) {
        return std::any_of(drawn.begin(), drawn.end(), [&box](const QRectF& earlier) { return earlier.intersects(box); });
    };
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Kind::Rule) {
            const double middle = item.top + item.height / 2.0;
            painter.setPen(rulePen);
            painter.drawLine(QPointF(item.left, middle), QPointF(item.left + item.width, middle));
            drawn.emplace_back(item.left, middle - rulePen.widthF() / 2, item.width, rulePen.widthF());
            continue;
        }
        const QRectF box(item.left, item.top, textWidth(item.font, item.text), item.height);
        if (coversSomething(box))
            painter.fillRect(box, Qt::white);
        painter.setPen(Qt::black);
        const QPointF baseline(item.left, item.top + m_metrics.at(item.font).ascent());
        if (const auto run = glyphRun(item.font, item.text)) {
            painter.drawGlyphRun(baseline, *run);
        } else {
            // A character the face lacks: the text engine finds another face for it.
            painter.setFont(m_fonts.at(item.font));
            painter.drawText(baseline, item.text);
        }
        // What it leaves on the paper ends with its descent, above the box's foot.
        drawn.emplace_back(box.left(), box.top(), box.width(), m_metrics.at(item.font).height());
    }
    painter.restore();
}

DeviceSink::DeviceSink(QPagedPaintDevice& device, int firstPage, int lastPage)
    : m_device(device)
    , m_firstPage(firstPage)
    , m_lastPage(lastPage)
{
}

DeviceSink::~DeviceSink()
{
    if (m_qpainter && m_qpainter->isActive())
        m_qpainter->end();
}

void DeviceSink::begin(const PageFormat& format)
{
    m_painter = std::make_unique<PagePainter>(format);
    // Everything is placed from the paper's corner: the printer's own
    // margins would refuse the report's and shift every element.
    if (auto* printer = dynamic_cast<QPrinter*>(&m_device))
        printer->setFullPage(true);
    m_device.setPageLayout(QPageLayout(paperSize(format), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
}

void DeviceSink::addPage(Page page)
{
    ++m_made;
    if (m_made < m_firstPage || (m_lastPage > 0 && m_made > m_lastPage))
        return;
    if (!m_qpainter) {
        m_qpainter = std::make_unique<QPainter>();
        if (!m_qpainter->begin(&m_device))
            throw ReportError(QStringLiteral("The pages could not be sent to the printer or file"));
        m_qpainter->setRenderHint(QPainter::Antialiasing);
        m_qpainter->setRenderHint(QPainter::TextAntialiasing);
    } else if (!m_device.newPage()) {
        throw ReportError(QStringLiteral("The printer or file took no further page"));
    }
    m_qpainter->save();
    m_painter->setUnits(*m_qpainter, m_device);
    m_painter->paint(page, *m_qpainter);
    m_qpainter->restore();
    ++m_sent;
}

void DeviceSink::finish()
{
    if (m_qpainter && m_qpainter->isActive() && !m_qpainter->end())
        throw ReportError(QStringLiteral("The pages could not be finished on the printer or file"));
}

} // namespace report
