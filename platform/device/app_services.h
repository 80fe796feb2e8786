#pragma once

#include <QString>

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
