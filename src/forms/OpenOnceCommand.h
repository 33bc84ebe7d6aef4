#pragma once

class QAction;
class QToolButton;

// The menu item and toolbar button (if any) of a command that opens a child
// window at most once: disabled while its window is open.
struct OpenOnceCommand {
    QAction* menuItem = nullptr;
    QToolButton* button = nullptr;

    // The menu item first, then the button.
    void disable() const;
    // The button first, then the menu item.
    void enable() const;
};
