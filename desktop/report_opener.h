#pragma once

// Opens a report page in the viewer, as a desktop search result does: the
// viewer beside this program when there is one (an install or a build),
// else the one on PATH, started on its own with the file and page as
// arguments (no shell sees them).

#include <cstdint>
#include <string>

namespace desktop {

// Whether the viewer could be started.
bool OpenReportPage(const std::string& path, int32_t page);
// The viewer with no report, for "show more" in the desktop's search.
bool OpenViewer();

} // namespace desktop
