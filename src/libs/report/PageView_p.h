#pragma once

#include "Page.h"

#include <QWidget>

namespace report {

class PagePainter;

// One page on the screen, on white paper at a zoom (1 = the paper's real size).
class PageView : public QWidget {
    Q_OBJECT

public:
    static constexpr int gap = 12;

    explicit PageView(QWidget* parent = nullptr);

    void setPage(const PagePainter* painter, const PageSetup& paper, int unitsPerMillimetre, Page page);
    void clear();
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // The paper's size in pixels at a zoom of 1.
    QSizeF paperPixels() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resizeToPaper();

    const PagePainter* m_painter = nullptr;
    PageSetup m_paper;
    int m_units = 100;
    Page m_page;
    bool m_hasPage = false;
    double m_zoom = 1.0;
};

} // namespace report
