#pragma once

#include <functional>

namespace preview {

// What Ctrl+Q in a preview window runs: the program's own way to end, which
// the application sets once at start. Without one, Ctrl+Q closes the window.
void SetPreviewQuitCommand(std::function<void()> command);
const std::function<void()>& PreviewQuitCommand();

} // namespace preview
