#include "PagePainter.h"

#include "ReportError.h"

#include <QFontInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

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
    }
}

void PagePainter::setUnits(QPainter& painter, const QPaintDevice& device, double zoom) const
{
    const double perUnit = zoom / (25.4 * m_format.unitsPerMillimetre);
    painter.scale(device.logicalDpiX() * perUnit, device.logicalDpiY() * perUnit);
}

double PagePainter::textWidth(quint16 font, const QString& text) const
{
    return m_metrics.at(font).horizontalAdvance(text);
}

void PagePainter::paint(const Page& page, QPainter& painter) const
{
    painter.save();
    QPen rulePen(Qt::black, rulePenMillimetres * m_format.unitsPerMillimetre, Qt::SolidLine, Qt::FlatCap);
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Kind::Rule) {
            const double middle = item.top + item.height / 2.0;
            painter.setPen(rulePen);
            painter.drawLine(QPointF(item.left, middle), QPointF(item.left + item.width, middle));
            continue;
        }
        const QFontMetricsF& metrics = m_metrics.at(item.font);
        // Text elements are white and not transparent: a later one covers
        // whatever an earlier, longer one printed under it.
        painter.fillRect(QRectF(item.left, item.top, metrics.horizontalAdvance(item.text), item.height), Qt::white);
        painter.setFont(m_fonts.at(item.font));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(item.left, item.top + metrics.ascent()), item.text);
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
