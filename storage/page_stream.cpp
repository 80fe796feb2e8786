#include "storage/page_stream.h"

#include "platform/exceptions.h"
#include "platform/file_stream.h"
#include "platform/temp_file.h"

#include <array>
#include <unistd.h>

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
    FileStore.reset();
    if (!SpillFileName.empty())
        ::unlink(SpillFileName.c_str());
}

int32_t TQRStream::Read(void* buffer, int32_t count) {
    std::lock_guard guard(StreamLock);
    return Resident ? MemoryStore->Read(buffer, count) : FileStore->Read(buffer, count);
}

int32_t TQRStream::Write(const void* buffer, int32_t count) {
    std::lock_guard guard(StreamLock);
    if (!Resident)
        return FileStore->Write(buffer, count);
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

std::string TQRStream::MakeSpillFileName() {
    return MakeTempFile("QRP");
}

// Moves the data to a new temporary file, keeping the position. On failure
// the temporary file is removed and the stream stays resident.
void TQRStream::MoveToFile() {
    std::string name = MakeSpillFileName();
    std::unique_ptr<TFileStream> file;
    try {
        file = TFileStream::Create(name);
        const auto& bytes = MemoryStore->Bytes();
        auto size = static_cast<int32_t>(bytes.size());
        if (file->Write(bytes.data(), size) != size)
            throw EStreamError(Messages::Format(Messages::FileWrite, name));
        file->Seek(MemoryStore->Position(), soFromBeginning);
    } catch (...) {
        file.reset();
        ::unlink(name.c_str());
        throw;
    }
    FileStore = std::move(file);
    SpillFileName = std::move(name);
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
