/*
 * Paints a navigator button's picture as vector shapes, so it stays sharp at any size. The kind
 * given at construction picks the shapes and the mode picks a grey or near-black ink; the icon
 * state has no effect. Both pixmap calls end in paint(), pixmap() by way of scaledPixmap() with a
 * scale of 1. Pictures are not cached here, so each call draws afresh.
 */
#include "NavigatorGlyph_p.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace dbwidgets {

namespace {

QPolygonF triangle(QPointF a, QPointF b, QPointF c)
{
    return QPolygonF({a, b, c});
}

} // namespace

NavigatorGlyph::NavigatorGlyph(DBNavigator::Button kind)
    : m_kind(kind)
{
}

// Drawn on a 16 by 16 grid, scaled to the square in the middle of `rect`.
void NavigatorGlyph::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    const qreal side = std::min(rect.width(), rect.height());
    const QColor ink = mode == QIcon::Disabled ? QColor(0xa0, 0xa0, 0xa0) : QColor(0x20, 0x20, 0x20);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The offset is set before the scale, so it counts in units of rect: in a 32 by 24 rect the
    // side is 24, the square starts 4 to the right, and one grid unit becomes 1.5.
    painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
    painter->scale(side / 16, side / 16);
    painter->setBrush(ink);
    painter->setPen(Qt::NoPen);
    switch (m_kind) {
    case DBNavigator::First:
        painter->drawRect(QRectF(3.5, 3, 2, 10));
        painter->drawPolygon(triangle({12, 3}, {12, 13}, {6, 8}));
        break;
    case DBNavigator::Prior:
        painter->drawPolygon(triangle({10.5, 3}, {10.5, 13}, {4.5, 8}));
        break;
    case DBNavigator::Next:
        painter->drawPolygon(triangle({5.5, 3}, {5.5, 13}, {11.5, 8}));
        break;
    case DBNavigator::Last:
        painter->drawPolygon(triangle({4, 3}, {4, 13}, {10, 8}));
        painter->drawRect(QRectF(10.5, 3, 2, 10));
        break;
    case DBNavigator::Insert:
        painter->drawRect(QRectF(7, 3, 2, 10));
        painter->drawRect(QRectF(3, 7, 10, 2));
        break;
    case DBNavigator::Delete:
        painter->drawRect(QRectF(3, 7, 10, 2));
        break;
    case DBNavigator::Edit:
        painter->drawPolygon(triangle({3, 11.5}, {13, 11.5}, {8, 4.5}));
        break;
    case DBNavigator::Post: {
        // The check is an open stroke; with the brush left on, the area between its ends would be
        // filled too.
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath check;
        check.moveTo(3, 8.5);
        check.lineTo(6.5, 12);
        check.lineTo(13, 4.5);
        painter->drawPath(check);
        break;
    }
    case DBNavigator::Cancel:
        painter->setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(QPointF(4, 4), QPointF(12, 12));
        painter->drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    painter->restore();
}

QPixmap NavigatorGlyph::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1);
}

QPixmap NavigatorGlyph::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    QPixmap picture(size * scale);
    // For a size of 24 by 24 and a scale of 2 the picture has 48 by 48 pixels, but the painter
    // still works in 24 by 24, so paint() gets the unscaled size.
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return picture;
}

QIconEngine* NavigatorGlyph::clone() const
{
    return new NavigatorGlyph(m_kind);
}

} // namespace dbwidgets
