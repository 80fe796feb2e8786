#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace platform {

// Application-wide services the report code relies on.

// Lets the application handle its pending events once. Whoever calls it must
// expect any window, including its own caller's, to be closed meanwhile.
void ProcessPendingMessages();

// The screen's pixels per inch: the primary screen's logical DPI, or 96 when
// there is no screen (or no GUI application). Tests pin it with
// SetScreenPixelsPerInch; 0 removes the override.
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int pixelsPerInch);

// The application title: the caption of the error box.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The application's error handler, which shows the message of an exception a
// command raised. Until the application sets one, messages go to stderr.
using ExceptionHandler = std::function<void(const QString& message)>;
void SetExceptionHandler(ExceptionHandler handler);
void HandleException(const std::exception& error);

// Runs a command and hands an exception it raises to the error handler. Qt
// does not let exceptions pass through its event dispatch (it skips its own
// clean-up), so every command that can fail runs through this at the point
// where Qt calls into our code.
template <typename Command> void RunGuarded(Command&& command) {
    try {
        std::forward<Command>(command)();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

} // namespace platform
