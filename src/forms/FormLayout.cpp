/*
 * Makes the fonts and simple controls for windows laid out in fixed pixels. Buttons get their
 * rectangle through place, while labels take their size from their text and font.
 */
#include "FormLayout.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace forms {

QFont windowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // Set in pixels so that the text keeps its height at any screen resolution: 8 points at 96
    // pixels per inch are 8 × 96 / 72 = 10.67, rounded to 11.
    font.setPixelSize(11);
    return font;
}

void useWindowFont()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QApplication::setFont(windowFont());
}

QFont arial(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QPushButton* addGlyphButton(QWidget* parent, const char* name, const QString& caption, const QString& picture,
                            const QRect& geometry)
{
    auto* button = place(new QPushButton(caption, parent), name, geometry);
    button->setIcon(QIcon(picture));
    button->setIconSize({16, 16});
    return button;
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QPoint& position)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Measures with the font inherited from the parent, so the parent's font should be set first.
    label->adjustSize();
    label->move(position);
    return label;
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QPoint& position, const QFont& font,
                 const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    // The default colour is invalid and leaves the inherited text colour.
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    label->adjustSize();
    label->move(position);
    return label;
}

void centreOnScreen(QWidget* window)
{
    // Uses the window's current size, so it must be final: at 400 × 300 on a free area of 1920 ×
    // 1080 from the origin, (959, 539) - (199, 149) puts it at (760, 390).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace forms
