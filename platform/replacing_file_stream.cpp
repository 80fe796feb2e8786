#include "platform/replacing_file_stream.h"

#include "platform/exceptions.h"
#include "platform/open_file_registry.h"
#include "platform/partial_files.h"
#include "platform/posix_io.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a new file gets from the process's umask.
mode_t DefaultFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a write to path lands in: path itself, or the file its chain of
// symbolic links ends at (which need not exist yet), so that a link is kept.
std::string FollowLinks(std::string path) {
    constexpr int MaxHops = 40; // as the system's own lookup allows
    for (int hop = 0; hop < MaxHops; ++hop) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char link[PATH_MAX];
        ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        if (length <= 0 || length == ssize_t(sizeof link))
            return path;
        std::string next(link, size_t(length));
        path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
    }
    return path;
}

// "FOLDER/.BASE.XXXXXX" for target, its base name cut (never inside a UTF-8
// character) so that the whole name fits the folder's longest file name.
std::string HiddenNamePattern(const std::string& target) {
    constexpr size_t Around = 8; // the leading dot and ".XXXXXX"
    const std::string folder = FolderOf(target);
    long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    size_t room = (longest > long(Around) ? size_t(longest) : size_t(NAME_MAX)) - Around;
    std::string base = BaseNameOf(target);
    if (base.size() > room) {
        while (room > 0 && (static_cast<unsigned char>(base[room]) & 0xC0) == 0x80)
            --room; // base[room] continues a character: cut before it starts
        base.resize(room);
    }
    return folder + "/." + base + ".XXXXXX";
}

// Gives the new file the owner and group of the one it replaces, as far as
// this user may (a user can give a file only to a group of their own).
bool KeepOwner(int fd, const struct stat& old) {
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
}

} // namespace

ReplacingFileStream::ReplacingFileStream(const std::string& fileName)
    : m_fileName(fileName), m_target(FollowLinks(fileName)) {
    if (OpenFileRegistry::IsPathHeld(fileName))
        throw EFCreateError(fileName);
    struct stat info;
    const bool replacing = ::stat(m_target.c_str(), &info) == 0;
    if (replacing && !S_ISREG(info.st_mode))
        throw EFCreateError(fileName);
    std::string pattern = HiddenNamePattern(m_target);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0)
        throw EFCreateError(fileName);
    m_tempName = name.data();
    m_partialSlot = PartialFiles::Add(m_tempName.c_str());
    // Keep the owner, group and mode of the file being replaced (the owner
    // first: changing it clears the set-id bits), else the usual mode.
    if (replacing)
        KeepOwner(m_fd, info);
    ::fchmod(m_fd, replacing ? (info.st_mode & 07777) : DefaultFileMode());
}

ReplacingFileStream::~ReplacingFileStream() {
    Discard();
}

void ReplacingFileStream::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_tempName.c_str());
        Unlist();
    }
}

void ReplacingFileStream::Unlist() {
    PartialFiles::Remove(m_partialSlot);
    m_partialSlot = -1;
}

int32_t ReplacingFileStream::Read(void*, int32_t) {
    return 0;
}

int32_t ReplacingFileStream::Write(const void* buffer, int32_t count) {
    if (count <= 0 || m_fd < 0)
        return 0;
    const int32_t done = WriteFully(m_fd, buffer, count);
    if (done != count)
        m_failed = true;
    return done;
}

int32_t ReplacingFileStream::Seek(int32_t offset, int origin) {
    int whence = origin == soFromCurrent ? SEEK_CUR : origin == soFromEnd ? SEEK_END : SEEK_SET;
    off_t result = m_fd < 0 ? -1 : ::lseek(m_fd, offset, whence);
    return result < 0 || result > INT32_MAX ? 0 : static_cast<int32_t>(result);
}

void ReplacingFileStream::Commit() {
    bool written = m_fd >= 0 && !m_failed && ::fsync(m_fd) == 0;
    if (written) {
        written = ::close(m_fd) == 0;
        m_fd = -1;
    }
    if (!written || ::rename(m_tempName.c_str(), m_target.c_str()) != 0) {
        if (m_fd < 0)
            ::unlink(m_tempName.c_str());
        Discard();
        Unlist();
        throw EStreamError(Messages::Format(Messages::FileWrite, m_fileName));
    }
    Unlist(); // after the rename: a signal before it still removes the file
}

} // namespace platform
