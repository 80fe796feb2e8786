#include "platform/replacing_file_stream.h"

#include "platform/exceptions.h"
#include "platform/open_file_registry.h"
#include "platform/posix_io.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

} // namespace

TReplacingFileStream::TReplacingFileStream(const std::string& fileName) : m_fileName(fileName) {
    if (OpenFileRegistry::IsPathHeld(fileName))
        throw EFCreateError(fileName);
    struct stat info;
    if (::stat(fileName.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw EFCreateError(fileName);
    std::string pattern = FolderOf(fileName) + "/." + BaseNameOf(fileName) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0)
        throw EFCreateError(fileName);
    m_tempName = name.data();
    // Keep the mode of the file being replaced, else the usual one for a new file.
    ::fchmod(m_fd, ::stat(fileName.c_str(), &info) == 0 ? (info.st_mode & 07777) : DefaultFileMode());
}

TReplacingFileStream::~TReplacingFileStream() {
    Discard();
}

void TReplacingFileStream::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_tempName.c_str());
    }
}

int32_t TReplacingFileStream::Read(void*, int32_t) {
    return 0;
}

int32_t TReplacingFileStream::Write(const void* buffer, int32_t count) {
    if (count <= 0 || m_fd < 0)
        return 0;
    const int32_t done = WriteFully(m_fd, buffer, count);
    if (done != count)
        m_failed = true;
    return done;
}

int32_t TReplacingFileStream::Seek(int32_t offset, int origin) {
    int whence = origin == soFromCurrent ? SEEK_CUR : origin == soFromEnd ? SEEK_END : SEEK_SET;
    off_t result = m_fd < 0 ? -1 : ::lseek(m_fd, offset, whence);
    return result < 0 || result > INT32_MAX ? 0 : static_cast<int32_t>(result);
}

void TReplacingFileStream::Commit() {
    bool written = m_fd >= 0 && !m_failed && ::fsync(m_fd) == 0;
    if (written) {
        written = ::close(m_fd) == 0;
        m_fd = -1;
    }
    if (!written || ::rename(m_tempName.c_str(), m_fileName.c_str()) != 0) {
        if (m_fd < 0)
            ::unlink(m_tempName.c_str());
        Discard();
        throw EStreamError(Messages::Format(Messages::FileWrite, m_fileName));
    }
}
