#pragma once

namespace app {

class TPrincipal;

// Shows the main window as the program does at start: the global reference
// set, its restored bounds filling the desktop's work area, maximized and
// active, and the program ending once it is closed.
void ShowMainWindowAtStart(TPrincipal& window);

} // namespace app
