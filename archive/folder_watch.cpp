/*
 * Turns inotify events under a set of folders into a single answer: something changed and it is
 * quiet again. AddTree puts a watch on folder after folder, since inotify does not reach into
 * subfolders, and ReadEvents calls it again for folders that appear later. WaitForChanges polls
 * the descriptor, lets ReadEvents drain it and times the quiet. If inotify can't be started, m_fd
 * stays negative: the constructor reports it, WatchFile does nothing and WaitForChanges just waits
 * for its stop flag.
 */
#include "archive/folder_watch.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archive {

namespace {

constexpr uint32_t FolderEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE | IN_DELETE_SELF | IN_ONLYDIR;
constexpr uint32_t FileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE;
constexpr int PollMs = 200; // how often a wait looks at its stop flag

std::string Reason(int error) {
    return error == ENOSPC ? "the system's limit of watched folders is reached (fs.inotify.max_user_watches)"
                           : std::strerror(error);
}

} // namespace

FolderWatch::FolderWatch(const std::vector<std::string>& roots,
                         std::function<void(const std::string& path, const std::string& message)> problem)
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_problem(std::move(problem)) {
    if (m_fd < 0) {
        m_problem(roots.empty() ? "." : roots.front(), "cannot watch for changes: " + Reason(errno));
        return;
    }
    for (const std::string& root : roots)
        AddTree(root);
}

FolderWatch::~FolderWatch() {
    if (m_fd >= 0)
        close(m_fd);
}

void FolderWatch::AddTree(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return; // a report named as a root is looked at by every run anyway
    // Links are followed as the index's walk follows them; a folder reached
    // twice (a link loop) is watched once.
    std::vector<std::string> pending{folder};
    while (!pending.empty()) {
        const std::string next = std::move(pending.back());
        pending.pop_back();
        struct stat status = {};
        if (::stat(next.c_str(), &status) != 0 || !m_seen.insert({status.st_dev, status.st_ino}).second)
            continue;
        const int watch = inotify_add_watch(m_fd, next.c_str(), FolderEvents);
        if (watch < 0) {
            m_problem(next, "cannot watch for changes: " + Reason(errno));
            // With the limit reached further folders would fail alike, so the rest is given up
            // after one message.
            if (errno == ENOSPC)
                return;
            continue;
        }
        m_folders.emplace_back(watch, next);
        for (fs::directory_iterator it(next, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error))
            if (it->is_directory(error))
                pending.push_back(it->path().string());
    }
}

void FolderWatch::WatchFile(const std::string& file) {
    if (m_fd < 0)
        return;
    const std::filesystem::path path(file);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // The parent folder is watched, not the file: a file renamed over the old one is a new inode,
    // which a watch on the old one would miss. It also works before the file exists.
    m_fileWatch = inotify_add_watch(m_fd, path.parent_path().c_str(), FileEvents);
    m_fileName = path.filename().string();
}

bool FolderWatch::ReadEvents() {
    alignas(inotify_event) char buffer[64 * 1024];
    bool changed = false;
    // Reads until nothing is left; the descriptor doesn't block, so the last read fails and ends
    // the loop.
    for (;;) {
        const ssize_t length = read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            return changed;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: the name follows the header, padded with zero bytes that len
            // counts, so it is read as a C string.
            at += ssize_t(sizeof(inotify_event) + event->len);
            const std::string name = event->len > 0 ? std::string(event->name) : std::string();
            if (event->wd == m_fileWatch) {
                changed = changed || name == m_fileName;
                continue;
            }
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true; // events were lost: a run looks at everything
                continue;
            }
            const auto folder = std::find_if(m_folders.begin(), m_folders.end(),
                                             [&](const auto& watched) { return watched.first == event->wd; });
            if (folder == m_folders.end())
                continue;
            // The kernel has dropped this watch, for instance because the folder is gone, so the
            // entry for its descriptor is dropped too.
            if (event->mask & IN_IGNORED) {
                m_folders.erase(folder);
                continue;
            }
            // inotify says nothing of what was put in a new folder before its watch was added, but
            // the folder itself counts as a change below, so a run still follows.
            if ((event->mask & (IN_CREATE | IN_MOVED_TO)) && (event->mask & IN_ISDIR))
                AddTree(folder->second + "/" + name);
            // A file made but not yet written is seen when it is closed.
            changed = changed || !(event->mask & IN_CREATE) || (event->mask & IN_ISDIR);
        }
    }
}

bool FolderWatch::WaitForChanges(int quietMs, const std::atomic<bool>& stop) {
    if (m_fd < 0) {
        while (!stop)
            poll(nullptr, 0, PollMs);
        return false;
    }
    using Clock = std::chrono::steady_clock;
    bool changed = false;
    Clock::time_point last{};
    while (!stop) {
        pollfd ready{m_fd, POLLIN, 0};
        if (poll(&ready, 1, PollMs) > 0 && ReadEvents()) {
            changed = true;
            // A further change restarts the quiet time. With quietMs 1000 and changes at 0 and 600
            // ms, the wait ends at about 1600 ms, or up to one poll later.
            last = Clock::now();
        }
        if (changed && Clock::now() - last >= std::chrono::milliseconds(quietMs))
            return true;
    }
    return false;
}

} // namespace archive
