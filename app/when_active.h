#pragma once

#include <functional>

class QWidget;

namespace app {

// Runs `action` from the message loop once `window` is the active window:
// at once when it is already, otherwise when it becomes active, or after a
// short wait when that never happens (a desktop that activates nothing).
//
// A window shown and activated at start is activated only once the window
// system has exposed it; a window opened before that would have the start
// window activated, and raised, over it a moment later.
void RunWhenActive(QWidget* window, std::function<void()> action);

} // namespace app
