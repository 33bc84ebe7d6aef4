#pragma once

#include "DBNavigator.h"

#include <QIconEngine>

namespace dbwidgets {

// The navigator's pictures, drawn at whatever size the button asks for:
// arrows, plus, minus, a triangle, a check and a cross.
class NavigatorGlyph : public QIconEngine {
public:
    explicit NavigatorGlyph(DBNavigator::Button kind);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine* clone() const override;

private:
    DBNavigator::Button m_kind;
};

} // namespace dbwidgets
