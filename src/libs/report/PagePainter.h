#pragma once

#include "Page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QGlyphRun>
#include <QRawFont>

#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

namespace report {

// Resolves a report font to the face that draws it.
QString drawingFamily(const QString& family);

// The one routine that paints a page, for the screen, the printer and PDF.
class PagePainter {
public:
    explicit PagePainter(const PageFormat& format);

    // Scales `painter` so that one unit of the format is its share of a
    // millimetre on `device`, times `zoom`, with the origin at the paper's corner.
    void setUnits(QPainter& painter, const QPaintDevice& device, double zoom = 1.0) const;
    // Paints `page`; the painter is in the format's units (setUnits).
    void paint(const Page& page, QPainter& painter) const;

    // A text element's width in the format's units.
    double textWidth(quint16 font, const QString& text) const;

private:
    PageFormat m_format;
    std::vector<QFont> m_fonts;
    std::vector<QFontMetricsF> m_metrics;
    struct Glyph {
        quint32 index = 0;
        double advance = 0;
    };
    struct FontGlyphs {
        QRawFont raw;
        QHash<char32_t, Glyph> byCharacter;
    };
    const Glyph& glyph(quint16 font, char32_t character) const;
    std::optional<QGlyphRun> glyphRun(quint16 font, const QString& text) const;

    mutable std::vector<FontGlyphs> m_glyphs; // filled as characters are first drawn
};

// Sends pages to a printer or PDF writer as they come: full page, A4.
class DeviceSink : public PageSink {
public:
    // Pages from `firstPage` to `lastPage` (from 1; 0 for no limit) go out.
    explicit DeviceSink(QPagedPaintDevice& device, int firstPage = 0, int lastPage = 0);
    ~DeviceSink() override;

    void begin(const PageFormat& format) override;
    void addPage(Page page) override;
    void finish() override;
    int pagesSent() const { return m_sent; }

private:
    QPagedPaintDevice& m_device;
    int m_firstPage;
    int m_lastPage;
    int m_made = 0;
    int m_sent = 0;
    std::unique_ptr<PagePainter> m_painter;
    std::unique_ptr<QPainter> m_qpainter;
};

} // namespace report
