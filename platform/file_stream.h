#pragma once

#include "platform/open_file_registry.h"
#include "platform/stream.h"

#include <memory>
#include <string>

namespace platform {

// A stream over a POSIX file descriptor (opened O_CLOEXEC). Every open file is
// recorded in the OpenFileRegistry for as long as the stream lives.
class TFileStream : public TStream {
public:
    // Opens an existing regular file for reading only, never waiting (a FIFO
    // or a device is refused); other programs may still read and write it.
    // Raises "Cannot open file %s".
    static std::unique_ptr<TFileStream> OpenRead(const std::string& fileName);
    // Creates the file, or empties an existing one, for reading and writing,
    // held with no sharing. Refuses (without touching it) a file this process
    // holds open. Raises "Cannot create file %s".
    static std::unique_ptr<TFileStream> Create(const std::string& fileName);
    // Takes over fd, a new temporary file open for reading and writing
    // (fileName is the name it was made under, for messages). Raises "Cannot
    // create file %s".
    static std::unique_ptr<TFileStream> AdoptTemporary(int fd, const std::string& fileName);

    ~TFileStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    // A short count leaves the reason in errno (EFBIG past 2 GiB - 1).
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t Seek(int32_t offset, int origin) override;

    // Cuts or zero-extends the file to size bytes; false for a read-only
    // stream or when the system refuses.
    bool SetSize(int32_t size);

    const std::string& FileName() const { return m_fileName; }
    bool ReadOnly() const { return m_readOnly; }

private:
    TFileStream(int fd, std::string fileName, bool readOnly, OpenFileRegistry::FileId id);

    int m_fd = -1;
    std::string m_fileName;
    bool m_readOnly = true;
    OpenFileRegistry::FileId m_id;
};

} // namespace platform
