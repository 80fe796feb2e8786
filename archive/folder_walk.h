#pragma once

// Finding the files under the folders given to qrptool index: every regular
// file below them, symbolic links followed. A folder reached a second time
// (through a link, or given twice) is walked once; one that leads back to a
// folder above it is a symlink loop and is reported; a folder or file that
// cannot be read is reported and the walk goes on.

#include "archive/index_store.h"

#include <atomic>
#include <string>
#include <vector>

namespace archive {

struct FoundFile {
    std::string path; // absolute, as reached (links not resolved)
    FileStamp stamp;
};

struct WalkProblem {
    std::string path;
    std::string message;
};

struct FolderWalk {
    std::vector<FoundFile> files; // in the order found: each folder's entries by name
    std::vector<WalkProblem> problems;
    // Folders that could not be read, and roots that are not there: what
    // was indexed below them stays.
    std::vector<std::string> unreadFolders;
    // The roots that are not there (among unreadFolders).
    std::vector<std::string> missingRoots;
};

// Walks roots (folders or files); stops early when stop is set.
FolderWalk WalkFolders(const std::vector<std::string>& roots, const std::atomic<bool>& stop);

// path made absolute against the current folder, with "." and ".." parts and
// repeated slashes taken out (without resolving links).
std::string AbsolutePath(const std::string& path);
// Whether path lies in folder (or is it).
bool IsUnder(const std::string& path, const std::string& folder);

} // namespace archive
