#pragma once

#include "platform/stream.h"

#include <memory>
#include <mutex>
#include <string>

namespace platform {
class TFileStream;
}

namespace storage {

// The byte store that holds every page of one document in the layout of a
// saved-report file. A document being produced starts in memory and moves,
// once and for good, to a new temporary file ("QRP..." in the temporary
// directory, mode 0600) as soon as it grows past the spill limit. The file's
// name is removed as soon as it is open, so the file goes with the stream
// however the process ends. A document read from a file is served straight from that
// file, opened read-only while other programs may still read and write it.
//
// Every operation takes the stream's re-entrant lock; Lock()/Unlock() let a
// caller hold it across a sequence of calls. Offsets and sizes are 32-bit
// signed, so a page stream holds at most 2,147,483,647 bytes.
class TQRStream : public platform::TStream {
public:
    // The limit the report printer gives a document it produces.
    static constexpr int32_t DefaultSpillLimit = 100000;
    // Pieces in which CopyAllTo copies.
    static constexpr int32_t CopyPieceSize = 10240;

    // A resident stream that stays in memory up to spillLimit bytes.
    static std::unique_ptr<TQRStream> CreateInMemory(int32_t spillLimit);
    // A read-only stream over an existing file. Raises "Cannot open file %s".
    static std::unique_ptr<TQRStream> OpenOnFile(const std::string& fileName);

    // Closes the store, which frees a spilled stream's temporary file. A file
    // opened by OpenOnFile is left as it is.
    ~TQRStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    // A resident stream whose size goes past the spill limit moves to a
    // temporary file. When that move fails ("Cannot create file %s", or
    // "Cannot write temporary file %s (REASON)" when the disk takes fewer
    // bytes) the bytes of the write are kept in memory and the next growing
    // write tries again. A spilled stream raises the same when a write comes
    // up short. A stream made by OpenOnFile stores nothing and returns 0.
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t Seek(int32_t offset, int origin) override;

    void Lock();
    void Unlock();

    // Writes the whole content, from offset 0 to the end, into target at
    // target's position, in pieces of CopyPieceSize bytes; the position is
    // left at the end. Raises "Stream write error" when target takes fewer
    // bytes than given, and "Stream read error" when fewer bytes could be read
    // than the stream held when the copy began.
    void CopyAllTo(platform::TStream& target);

    // Cuts the data to size bytes (used to drop a page that could not be
    // stored completely). Raises "Stream write error" when the store refuses.
    void SetSize(int32_t size);

    bool IsResident() const;
    // The name the temporary file was made under (already removed) after the
    // move; empty otherwise.
    std::string SpillFilePath() const;

private:
    TQRStream() = default;
    void MoveToFile();

    mutable std::recursive_mutex StreamLock;
    std::unique_ptr<platform::TMemoryStream> MemoryStore;
    std::string SpillFileName;
    std::unique_ptr<platform::TFileStream> FileStore;
    bool Resident = true;
    int32_t SpillLimit = 0;
};

} // namespace storage
