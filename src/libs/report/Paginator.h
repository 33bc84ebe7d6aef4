#pragma once

namespace report {

// Where bands go on the pages: pure logic over heights, in any one unit.
// A page starts with its header at the top of the body; a detail band that
// is as high as or higher than the space left goes to a new page.
class Paginator {
public:
    Paginator(int bodyHeight, int headerHeight);

    // Whether the next detail band of `height` starts a new page (always for
    // the first band, which opens the first page).
    bool needsNewPage(int height) const;
    // Starts a page; returns the header's top, from the top of the body.
    int startPage();
    // Places a detail band on the current page; returns its top.
    int place(int height);

    int pageCount() const { return m_pages; }
    int spaceLeft() const { return m_bodyHeight - m_used; }

    // How many detail bands of `height` a full page holds.
    static int bandsPerPage(int bodyHeight, int headerHeight, int height);

private:
    int m_bodyHeight;
    int m_headerHeight;
    int m_used = 0;
    int m_pages = 0;
};

} // namespace report
