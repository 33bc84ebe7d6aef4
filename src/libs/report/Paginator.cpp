/*
 * Tracks the height used on the current page, header included; callers ask needsNewPage, call
 * startPage if so, then place the band.
 */
#include "Paginator.h"

namespace report {

Paginator::Paginator(int bodyHeight, int headerHeight)
    : m_bodyHeight(bodyHeight)
    , m_headerHeight(headerHeight)
{
}

bool Paginator::needsNewPage(int height) const
{
    return m_pages == 0 || height >= spaceLeft();
}

int Paginator::startPage()
{
    ++m_pages;
    m_used = m_headerHeight;
    return 0;
}

int Paginator::place(int height)
{
    const int top = m_used;
    m_used += height;
    return top;
}

int Paginator::bandsPerPage(int bodyHeight, int headerHeight, int height)
{
    // A height of zero would never use up the space, and the loop below would not end.
    if (height <= 0)
        return 0;
    Paginator paginator(bodyHeight, headerHeight);
    paginator.startPage();
    int bands = 0;
    // With body 100, header 10 and bands of 30, two fit: the third finds exactly 30 left, which
    // counts as full.
    while (!paginator.needsNewPage(height)) {
        paginator.place(height);
        ++bands;
    }
    return bands;
}

} // namespace report
