#pragma once

#include <QString>

namespace preview {

// Reads a saved report as the report printer loads it (its header, then
// page 1, its pages read compressed or not as told), and lets it go. Raises
// an error that names the file when it could not be shown, so that the
// report on screen need not be let go for a file that will not load.
void CheckReportFileLoads(const QString& fileName, bool compressed);

// The error's message, naming the file when it does not yet.
QString MessageNamingFile(const QString& message, const QString& fileName);

} // namespace preview
