/*
 * Shows one page as a white sheet with a shadow on a dark ground, in a widget fixed to the size of
 * the zoomed paper. The PagePainter is borrowed, not owned: whoever passes it to setPage must keep
 * it alive until clear or the next setPage.
 */
#include "PageView_p.h"

#include "PagePainter.h"

#include <QPainter>
#include <QtMath>

namespace report {

PageView::PageView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageView"));
    resizeToPaper();
}

void PageView::setPage(const PagePainter* painter, const PageSetup& paper, int unitsPerMillimetre, Page page)
{
    m_painter = painter;
    m_paper = paper;
    m_units = unitsPerMillimetre;
    m_page = std::move(page);
    m_hasPage = true;
    resizeToPaper();
    update();
}

void PageView::clear()
{
    m_hasPage = false;
    m_page = {};
    m_painter = nullptr;
    update();
}

void PageView::setZoom(double zoom)
{
    m_zoom = zoom;
    resizeToPaper();
    update();
}

QSizeF PageView::paperPixels() const
{
    // For example, paper 21000 units wide at 100 units per millimetre gives 21000 / 2540 * 96 =
    // 793.7 pixels on a 96 dpi screen.
    return {m_paper.paperWidth / (25.4 * m_units) * logicalDpiX(),
            m_paper.paperHeight / (25.4 * m_units) * logicalDpiY()};
}

void PageView::resizeToPaper()
{
    const QSizeF paper = paperPixels() * m_zoom;
    // Rounded up so the sheet is not cut off: 793.7 pixels become 794, plus 12 on each side, 818.
    setFixedSize(qCeil(paper.width()) + 2 * gap, qCeil(paper.height()) + 2 * gap);
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (!m_hasPage || !m_painter)
        return;
    const QSizeF paper = paperPixels() * m_zoom;
    const QRectF sheet(gap, gap, paper.width(), paper.height());
    painter.fillRect(sheet.translated(3, 3), Qt::black);
    painter.fillRect(sheet, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Moved before setUnits scales the painter, so the gap stays 12 pixels at any zoom.
    painter.translate(gap, gap);
    m_painter->setUnits(painter, *this, m_zoom);
    m_painter->paint(m_page, painter);
}

} // namespace report
