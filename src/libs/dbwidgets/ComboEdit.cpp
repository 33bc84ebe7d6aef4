/*
 * Lays a tool button over the right end of a line edit and turns a click and Alt+Down into the
 * same signal. The button is placed by hand, so the constructor and each resize run the same
 * placement, which also sets the text margin.
 */
#include "ComboEdit.h"

#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

namespace dbwidgets {

ComboEdit::ComboEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_button(new QToolButton(this))
{
    m_button->setObjectName(QStringLiteral("button"));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setIconSize(QSize(16, 16));
    connect(m_button, &QToolButton::clicked, this, &ComboEdit::buttonClicked);
    placeButton();
}

QIcon ComboEdit::glyph() const
{
    return m_button->icon();
}

void ComboEdit::setGlyph(const QIcon& glyph)
{
    m_button->setIcon(glyph);
}

QString ComboEdit::buttonHint() const
{
    return m_button->toolTip();
}

void ComboEdit::setButtonHint(const QString& hint)
{
    m_button->setToolTip(hint);
}

void ComboEdit::keyPressEvent(QKeyEvent* event)
{
    // Accepted and not passed on: QLineEdit would otherwise emit returnPressed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        event->accept();
        Q_EMIT buttonClicked();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ComboEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeButton();
}

// The button fills the box's height inside its frame, square, and the text
// stops short of it.
void ComboEdit::placeButton()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int height = std::max(this->height() - 2 * frame, 0);
    // With a frame of 2, a box 24 high gets a button of 20 by 20. In a box 10 high the button is 6
    // high but still 20 wide, the icon's 16 plus 4.
    const int width = std::max(height, m_button->iconSize().width() + 4);
    m_button->setGeometry(this->width() - frame - width, frame, width, height);
    setTextMargins(0, 0, width, 0);
}

} // namespace dbwidgets
