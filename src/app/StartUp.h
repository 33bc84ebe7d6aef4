#pragma once

#include <QObject>
#include <QTranslator>

#include <functional>
#include <memory>
#include <vector>

// The program's start: sets the application up, shows the splash screen,
// creates the main window and every long-lived object in their fixed order,
// stepping the splash screen's bar, and owns them until the program ends.
class StartUp {
public:
    StartUp();
    // Destroys the long-lived objects; the data module, last, closes the tables.
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // Shows the main window and runs the message loop until the program ends.
    int run();

private:
    struct Owned {
        std::unique_ptr<QObject> object; // none for a dialog: the main window owns it
        std::function<void()> forget; // clears the global that names it
    };

    // Creates a long-lived object, names it by its global and, for a place
    // on the bar, steps the splash screen's bar to it.
    template <typename T>
    void create(T*& global, int barPosition = 0);
    // Creates a dialog of the main window, which owns it from then on.
    template <typename T>
    void createDialog(T*& global, int barPosition);
    void stepBar(int barPosition);

    QTranslator m_platformTexts; // outlives every window
    std::vector<Owned> m_owned;
};
