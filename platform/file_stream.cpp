/*
 * Wraps a file descriptor as a stream with 32-bit signed offsets. Each factory gets a descriptor,
 * identifies its file with fstat, asks the OpenFileRegistry for a hold on it and only then builds
 * the object, whose destructor closes the descriptor and gives the hold back. Until that object
 * exists, each failure path has to close the descriptor itself. Reads and writes share the
 * descriptor's own offset, which Seek moves.
 */
#include "platform/file_stream.h"

#include "platform/exceptions.h"
#include "platform/posix_io.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using OpenFileRegistry::FileId;
using OpenFileRegistry::Sharing;

TFileStream::TFileStream(int fd, std::string fileName, bool readOnly, FileId id)
    : m_fd(fd), m_fileName(std::move(fileName)), m_readOnly(readOnly), m_id(id) {}

TFileStream::~TFileStream() {
    ::close(m_fd);
    // Released after the close, so no other stream can take the file while this descriptor is
    // still open.
    OpenFileRegistry::Release(m_id);
}

std::unique_ptr<TFileStream> TFileStream::OpenRead(const std::string& fileName) {
    // O_NONBLOCK: opening a FIFO or a device must not wait; only a regular
    // file is taken, and on one the flag changes nothing.
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw EFOpenError(fileName);
    struct stat info;
    // Asks the descriptor, not the name: the name may point to another file by now.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw EFOpenError(fileName);
    }
    // Device and inode identify the file itself, so two names for one file (a hard or symbolic
    // link) meet in the same hold.
    FileId id{info.st_dev, info.st_ino};
    if (!OpenFileRegistry::Acquire(id, Sharing::ReadShared)) {
        ::close(fd);
        throw EFOpenError(fileName);
    }
    return std::unique_ptr<TFileStream>(new TFileStream(fd, fileName, true, id));
}

std::unique_ptr<TFileStream> TFileStream::Create(const std::string& fileName) {
    // Open without truncating first: a file held open must be left intact.
    int fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EFCreateError(fileName);
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw EFCreateError(fileName);
    }
    FileId id{info.st_dev, info.st_ino};
    if (!OpenFileRegistry::Acquire(id, Sharing::Exclusive)) {
        ::close(fd);
        throw EFCreateError(fileName);
    }
    // The old contents go only now that the exclusive hold is granted.
    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        // No stream exists yet to release the hold; left in place, it would block later opens of
        // this file.
        OpenFileRegistry::Release(id);
        throw EFCreateError(fileName);
    }
    return std::unique_ptr<TFileStream>(new TFileStream(fd, fileName, false, id));
}

std::unique_ptr<TFileStream> TFileStream::AdoptTemporary(int fd, const std::string& fileName) {
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        throw EFCreateError(fileName);
    }
    FileId id{info.st_dev, info.st_ino};
    OpenFileRegistry::Acquire(id, Sharing::Exclusive); // a new file: nobody else holds it
    return std::unique_ptr<TFileStream>(new TFileStream(fd, fileName, false, id));
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
    if (count <= 0)
        return 0;
    return ReadFully(m_fd, buffer, count);
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
    if (count <= 0 || m_readOnly)
        return 0;
    // Offsets are 32-bit signed: never write past 2 GiB - 1.
    off_t position = ::lseek(m_fd, 0, SEEK_CUR);
    if (position < 0)
        return 0;
    // At position 2147483640 a count of 100 is cut to 7, which ends the file at exactly 2147483647
    // bytes.
    if (position + count > INT32_MAX) {
        count = static_cast<int32_t>(INT32_MAX - position);
        const int32_t written = WriteFully(m_fd, buffer, count);
        errno = EFBIG; // what the short count stands for
        return written;
    }
    return WriteFully(m_fd, buffer, count);
}

int32_t TFileStream::Seek(int32_t offset, int origin) {
    int whence = origin == soFromCurrent ? SEEK_CUR : origin == soFromEnd ? SEEK_END : SEEK_SET;
    off_t result = ::lseek(m_fd, offset, whence);
    // A refused seek, such as one to before the start, moves nothing; the caller gets the
    // unchanged position.
    if (result < 0)
        result = ::lseek(m_fd, 0, SEEK_CUR);
    if (result > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(result);
}

bool TFileStream::SetSize(int32_t size) {
    return !m_readOnly && size >= 0 && ::ftruncate(m_fd, size) == 0;
}

} // namespace platform
