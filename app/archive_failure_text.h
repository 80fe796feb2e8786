#pragma once

// An archive failure as the archive search window says it, in the viewer's
// language: what the window was doing, the index (or file) it was doing it
// on, and what failed. The failures the archive tells apart (no index yet, a
// damaged index, another run writing it, an index that cannot be opened) are
// put in words of the viewer's own, keeping the technical detail where it
// helps; any other keeps the archive's own detail.

#include <QString>

#include <exception>

namespace app {

enum class ArchiveTask { Search, Index, SaveFolders };

QString ArchiveFailureText(ArchiveTask task, const std::exception& failure);

} // namespace app
