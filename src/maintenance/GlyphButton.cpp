/*
 * Creates a push button with a small icon, placed and named in its parent.
 */
#include "GlyphButton.h"

#include <forms/FormLayout.h>

#include <QIcon>
#include <QPushButton>

QPushButton* addGlyphButton(QWidget* parent, const char* name, const QString& caption, const QString& picture,
                            const QRect& geometry)
{
    auto* button = forms::place(new QPushButton(caption, parent), name, geometry);
    button->setIcon(QIcon(picture));
    button->setIconSize({16, 16});
    // Keeps Enter from pressing it in a dialog.
    button->setAutoDefault(false);
    return button;
}
