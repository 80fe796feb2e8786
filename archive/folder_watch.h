#pragma once

// Changes under a set of folders as the kernel reports them (inotify): a
// file written and closed, moved in or out, or removed, and folders made or
// removed, at any depth; new folders are watched as they appear. Used to
// keep the index current while reports are written into an archive.

#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace archive {

class FolderWatch {
public:
    // problem hears of what cannot be watched (a folder that cannot be
    // read, the system's limit of watches reached); the rest is watched.
    FolderWatch(const std::vector<std::string>& roots,
                std::function<void(const std::string& path, const std::string& message)> problem);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Also reports a change when this one file is written or replaced.
    void WatchFile(const std::string& file);

    // Waits for a change, then for quietMs without one, so that a burst of
    // changes (a folder of reports copied in) is one. Returns false when
    // stop was set first.
    bool WaitForChanges(int quietMs, const std::atomic<bool>& stop);

private:
    void AddTree(const std::string& folder);
    // Reads the events waiting; whether any was a change worth a run.
    bool ReadEvents();

    int m_fd = -1;
    std::function<void(const std::string&, const std::string&)> m_problem;
    std::vector<std::pair<int, std::string>> m_folders; // watch descriptor, folder
    std::set<std::pair<uint64_t, uint64_t>> m_seen;     // device and inode of each folder watched
    int m_fileWatch = -1;
    std::string m_fileName;
};

} // namespace archive
