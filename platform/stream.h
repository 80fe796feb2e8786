#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

// The stream family the storage code works on: 32-bit signed offsets and
// sizes, counts returned unchanged, and ReadBuffer/WriteBuffer that raise
// on a short count.

enum SeekOrigin : int { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    virtual int32_t Seek(int32_t offset, int origin) = 0;

    int32_t Position() { return Seek(0, soFromCurrent); }
    void SetPosition(int32_t position) { Seek(position, soFromBeginning); }
    // Size through Seek, restoring the position, so it goes wherever Seek goes.
    int32_t Size();

    // Raises "Stream read error" unless exactly count bytes were read.
    void ReadBuffer(void* buffer, int32_t count);
    // Raises "Stream write error" unless exactly count bytes were written.
    void WriteBuffer(const void* buffer, int32_t count);

    int32_t ReadInt32();
    void WriteInt32(int32_t value);
};

// A growable stream in memory.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    // A stream over the given bytes, positioned at 0.
    explicit TMemoryStream(std::vector<uint8_t> bytes) : m_data(std::move(bytes)) {}

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t Seek(int32_t offset, int origin) override;

    const uint8_t* Memory() const { return m_data.data(); }
    const std::vector<uint8_t>& Bytes() const { return m_data; }
    std::vector<uint8_t> TakeBytes();
    void Clear();
    // Cuts or zero-extends the data to size bytes; the position stays within it.
    void SetSize(int32_t size);

private:
    std::vector<uint8_t> m_data;
    int32_t m_position = 0;
};

} // namespace platform
