/*
 * Walks folder trees depth first and collects the regular files with their size, time and inode.
 * Visit takes one path and hands folders to VisitFolder, which reads the names and calls Visit on
 * them in turn. Two records keep links from leading the walk astray: the stack of folders open
 * now, which tells a loop, and the set of folders met so far, which stops a second walk. Both go
 * by device and inode, since one folder can have many paths. Trouble is added to the result and
 * does not end the walk.
 */
#include "archive/folder_walk.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace archive {

namespace {

constexpr int MaxDepth = 256;

using FolderId = std::pair<dev_t, ino_t>;

FileStamp StampOf(const struct stat& info) {
    return {int64_t(info.st_size), int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
            int64_t(info.st_ino)};
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

class Walker {
public:
    Walker(FolderWalk& result, const std::atomic<bool>& stop) : m_result(result), m_stop(stop) {}

    void Visit(const std::string& path, int depth) {
        struct stat info;
        // stat follows links, so a link counts as what it points to. Depth 0 marks a root.
        if (stat(path.c_str(), &info) != 0) {
            // A dangling link is not a file to index; anything else is worth
            // saying. A root that is not there (a share not mounted, a
            // mistyped name) keeps what was indexed under it.
            if (depth == 0) {
                const int number = errno;
                Problem(path, std::string(std::strerror(number)) + " (what was indexed there stays indexed)");
                m_result.unreadFolders.push_back(path);
                if (number == ENOENT)
                    m_result.missingRoots.push_back(path);
            } else if (errno != ENOENT) {
                Problem(path, std::strerror(errno));
            }
            return;
        }
        if (S_ISREG(info.st_mode))
            m_result.files.push_back({path, StampOf(info)});
        else if (S_ISDIR(info.st_mode))
            VisitFolder(path, {info.st_dev, info.st_ino}, depth);
    }

private:
    void VisitFolder(const std::string& path, FolderId id, int depth) {
        // The loop test has to come first: a folder on the stack is also in m_visited, and the
        // test below would drop it without a report.
        if (auto above =
                std::find_if(m_stack.begin(), m_stack.end(), [&](const auto& e) { return e.first == id; });
            above != m_stack.end()) {
            Problem(path, "symlink loop: leads back to " + above->second);
            return;
        }
        if (!m_visited.insert(id).second)
            return;
        // A root has depth 0, so folders at depths 0 to 255 are read and one at 256 is reported.
        if (depth >= MaxDepth) {
            Problem(path, "folders nested more than " + std::to_string(MaxDepth) + " deep; not walked");
            return;
        }
        std::vector<std::string> names;
        if (!ReadNames(path, names))
            return;
        m_stack.emplace_back(id, path);
        for (const std::string& name : names) {
            if (m_stop)
                break;
            Visit(Join(path, name), depth + 1);
        }
        m_stack.pop_back();
    }

    bool ReadNames(const std::string& path, std::vector<std::string>& names) {
        DIR* folder = opendir(path.c_str());
        if (!folder) {
            Problem(path, std::string("cannot read the folder: ") + std::strerror(errno));
            m_result.unreadFolders.push_back(path);
            return false;
        }
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // is cleared first.
        errno = 0;
        while (dirent* entry = readdir(folder)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(std::move(name));
        }
        // The names read so far are still walked, but the folder counts as unread, so that entries
        // missing from the list aren't taken as gone.
        if (errno != 0) {
            Problem(path, std::string("cannot read the whole folder: ") + std::strerror(errno));
            m_result.unreadFolders.push_back(path);
        }
        closedir(folder);
        // readdir gives names in no set order; sorting makes the result repeatable.
        std::sort(names.begin(), names.end());
        return true;
    }

    void Problem(const std::string& path, const std::string& message) {
        m_result.problems.push_back({path, message});
    }

    FolderWalk& m_result;
    const std::atomic<bool>& m_stop;
    std::set<FolderId> m_visited;
    std::vector<std::pair<FolderId, std::string>> m_stack; // the folders being walked, outermost first
};

} // namespace

FolderWalk WalkFolders(const std::vector<std::string>& roots, const std::atomic<bool>& stop) {
    FolderWalk result;
    Walker walker(result, stop);
    for (const std::string& root : roots)
        if (!stop)
            walker.Visit(AbsolutePath(root), 0);
    return result;
}

// Works on the text alone. From /srv, "a/../b//c/." becomes "/srv/a/../b//c/." and then
// "/srv/b/c"; a ".." at the top is ignored.
std::string AbsolutePath(const std::string& path) {
    std::string full = path;
    if (!path.starts_with('/')) {
        char* cwd = getcwd(nullptr, 0);
        full = std::string(cwd ? cwd : "") + "/" + path;
        std::free(cwd);
    }
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= full.size()) {
        size_t slash = std::min(full.find('/', at), full.size());
        std::string part = full.substr(at, slash - at);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    std::string normal;
    for (const std::string& part : parts)
        normal += "/" + part;
    return normal.empty() ? "/" : normal;
}

// The folder must come without a trailing slash, as AbsolutePath gives it. The slash test keeps
// "/a/bc" out of "/a/b", and starts_with makes sure the index is within the string.
bool IsUnder(const std::string& path, const std::string& folder) {
    if (folder == "/")
        return path.starts_with('/');
    return path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
}

} // namespace archive
