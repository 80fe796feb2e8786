#include "storage/page_stream.h"

#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/temp_file.h"

#include <array>
#include <cerrno>

using namespace platform;

namespace storage {

namespace {

// A write to the temporary file came up short: the disk is full, or a limit
// was reached (errno says which).
[[noreturn]] void ThrowTempWrite(const std::string& name) {
    const int error = errno ? errno : EIO;
    throw EStreamError(Messages::Format(Messages::TempFileWrite, name) + " (" + Messages::Reason(error) +
                       ")");
}

} // namespace

std::unique_ptr<TQRStream> TQRStream::CreateInMemory(int32_t spillLimit) {
    std::unique_ptr<TQRStream> stream(new TQRStream);
    stream->MemoryStore = std::make_unique<TMemoryStream>();
    stream->SpillLimit = spillLimit;
    return stream;
}

std::unique_ptr<TQRStream> TQRStream::OpenOnFile(const std::string& fileName) {
    std::unique_ptr<TQRStream> stream(new TQRStream);
    stream->FileStore = TFileStream::OpenRead(fileName);
    stream->Resident = false;
    return stream;
}

TQRStream::~TQRStream() {
    std::lock_guard guard(StreamLock);
    MemoryStore.reset();
    FileStore.reset(); // a spill file has no name left: closing it frees it
}

int32_t TQRStream::Read(void* buffer, int32_t count) {
    std::lock_guard guard(StreamLock);
    return Resident ? MemoryStore->Read(buffer, count) : FileStore->Read(buffer, count);
}

int32_t TQRStream::Write(const void* buffer, int32_t count) {
    std::lock_guard guard(StreamLock);
    if (!Resident) {
        errno = 0;
        int32_t written = FileStore->Write(buffer, count);
        if (written < count && count > 0 && !SpillFileName.empty())
            ThrowTempWrite(SpillFileName);
        return written;
    }
    int32_t written = MemoryStore->Write(buffer, count);
    if (int64_t(MemoryStore->Bytes().size()) > int64_t(SpillLimit))
        MoveToFile();
    return written;
}

int32_t TQRStream::Seek(int32_t offset, int origin) {
    std::lock_guard guard(StreamLock);
    return Resident ? MemoryStore->Seek(offset, origin) : FileStore->Seek(offset, origin);
}

void TQRStream::Lock() {
    StreamLock.lock();
}
void TQRStream::Unlock() {
    StreamLock.unlock();
}

// Moves the data to a new temporary file, keeping the position. The file's
// name is removed as soon as it is open, so that it cannot outlive the
// stream. On failure the stream stays resident.
void TQRStream::MoveToFile() {
    UnlinkedTempFile temp = MakeUnlinkedTempFile("QRP");
    std::unique_ptr<TFileStream> file = TFileStream::AdoptTemporary(temp.fd, temp.name);
    const auto& bytes = MemoryStore->Bytes();
    auto size = static_cast<int32_t>(bytes.size());
    errno = 0;
    if (file->Write(bytes.data(), size) != size)
        ThrowTempWrite(temp.name);
    file->Seek(MemoryStore->Position(), soFromBeginning);
    FileStore = std::move(file);
    SpillFileName = std::move(temp.name);
    MemoryStore.reset();
    Resident = false;
}

void TQRStream::CopyAllTo(TStream& target) {
    std::lock_guard guard(StreamLock);
    int64_t expected = Size();
    Seek(0, soFromBeginning);
    std::array<uint8_t, CopyPieceSize> piece;
    int64_t copied = 0;
    for (;;) {
        int32_t count = Read(piece.data(), CopyPieceSize);
        if (count <= 0)
            break;
        target.WriteBuffer(piece.data(), count);
        copied += count;
    }
    if (copied != expected)
        throw EReadError();
}

void TQRStream::SetSize(int32_t size) {
    std::lock_guard guard(StreamLock);
    if (Resident)
        MemoryStore->SetSize(size);
    else if (!FileStore->SetSize(size))
        throw EWriteError();
}

bool TQRStream::IsResident() const {
    std::lock_guard guard(StreamLock);
    return Resident;
}

std::string TQRStream::SpillFilePath() const {
    std::lock_guard guard(StreamLock);
    return SpillFileName;
}

} // namespace storage
