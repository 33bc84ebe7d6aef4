#pragma once

// Forms are laid out in code, each control at its design position in pixels
// (96 pixels per inch), named by its component name.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace forms {

// The font the windows use: "MS Sans Serif" 8 points, 11 pixels high.
QFont windowFont();
// Makes it the application's font, drawn with Liberation Sans, whose metrics
// fit the design sizes of the windows.
void useWindowFont();
// Arial with a character height in pixels.
QFont arial(int pixelSize, bool bold = false);

// Names a control and puts it at its design position and size.
template <typename Control>
Control* place(Control* control, const char* name, const QRect& geometry)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

// A button at its design place with a 16 × 16 picture beside its caption
// (none for a picture alone), greyed by the style while disabled.
QPushButton* addGlyphButton(QWidget* parent, const char* name, const QString& caption, const QString& picture,
                            const QRect& geometry);

// A label sized to its text, its top-left corner at `position`.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QPoint& position);
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QPoint& position, const QFont& font,
                 const QColor& colour = {});

// Moves a top-level window to the middle of the screen.
void centreOnScreen(QWidget* window);

} // namespace forms
