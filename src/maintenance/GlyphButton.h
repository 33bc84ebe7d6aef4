#pragma once

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

// A button with a 16 × 16 picture beside its caption, greyed while disabled;
// neither the window's default nor its cancel button.
QPushButton* addGlyphButton(QWidget* parent, const char* name, const QString& caption, const QString& picture,
                            const QRect& geometry);
