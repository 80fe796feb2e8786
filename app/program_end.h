#pragma once

class QWidget;

namespace app {

// Ends the message loop once the main window has been closed, also while
// preview windows (which the application owns, not the main window) are
// still open: closing the main window ends the program at once.
void EndProgramWithMainWindow(QWidget& mainWindow);

// Destroys the preview windows still open when the program ends.
void DestroyPreviewWindows();

} // namespace app
