/*
 * Keeps one program-wide callback in a function-local static, empty until set, so callers must
 * test it before calling.
 */
#include "preview/preview_quit_command.h"

namespace preview {

namespace {
std::function<void()>& QuitCommand() {
    static std::function<void()> command;
    return command;
}
} // namespace

void SetPreviewQuitCommand(std::function<void()> command) {
    QuitCommand() = std::move(command);
}

const std::function<void()>& PreviewQuitCommand() {
    return QuitCommand();
}

} // namespace preview
