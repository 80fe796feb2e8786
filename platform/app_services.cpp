/*
 * Holds a pixel density, a title and an error handler for the whole process in file-local
 * variables, and uses them ahead of what Qt or stderr offers. There is no lock, so callers on
 * several threads must order setters and readers themselves.
 */
#include "platform/app_services.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdio>

namespace platform {

namespace {
int g_screenPixelsPerInchOverride = 0;
const int DefaultScreenPixelsPerInch = 96;
QString g_applicationTitle;
ExceptionHandler g_exceptionHandler;
} // namespace

void ProcessPendingMessages() {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

int ScreenPixelsPerInch() {
    if (g_screenPixelsPerInchOverride > 0)
        return g_screenPixelsPerInchOverride;
    // QScreen needs a GUI application. With a plain QCoreApplication, or none at all, the cast
    // gives null and the answer is 96.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return DefaultScreenPixelsPerInch;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return DefaultScreenPixelsPerInch;
    return static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

void SetScreenPixelsPerInch(int pixelsPerInch) {
    // A negative value also removes the override, since the reader takes it only when above 0.
    g_screenPixelsPerInchOverride = pixelsPerInch;
}

QString ApplicationTitle() {
    return g_applicationTitle.isEmpty() ? QCoreApplication::applicationName() : g_applicationTitle;
}

// Kept here rather than as the application's display name, which the window
// system would append to every window caption.
void SetApplicationTitle(const QString& title) {
    g_applicationTitle = title;
}

void SetExceptionHandler(ExceptionHandler handler) {
    g_exceptionHandler = std::move(handler);
}

void HandleException(const std::exception& error) {
    // Converted up front, so that the handler gets text which does not depend on the exception's
    // lifetime.
    const QString message = QString::fromUtf8(error.what());
    if (g_exceptionHandler) {
        g_exceptionHandler(message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace platform
