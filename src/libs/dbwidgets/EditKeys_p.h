#pragma once

class QKeyEvent;

namespace dbwidgets {

// Whether a key pressed in a text control would change its text.
bool changesText(const QKeyEvent& event);

} // namespace dbwidgets
