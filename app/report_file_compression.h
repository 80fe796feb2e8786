#pragma once

#include <QString>

namespace app {

// Whether the saved report at `path` says in its header that its pages are
// stored compressed. Raises the page list's errors for a file that cannot be
// opened or is too short to hold a header.
bool ReportFileCompressed(const QString& path);

} // namespace app
