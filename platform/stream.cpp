/*
 * Builds sizes, exact-count transfers and 32-bit integers on the virtual Read, Write and Seek, and
 * implements those three over a byte vector. The memory stream's position may lie past the end of
 * its data: a read there gives 0 bytes, and a write first fills the gap with zeros.
 */
#include "platform/stream.h"

#include "platform/exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace platform {

int32_t TStream::Size() {
    int32_t position = Seek(0, soFromCurrent);
    int32_t size = Seek(0, soFromEnd);
    Seek(position, soFromBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int32_t count) {
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError();
}

int32_t TStream::ReadInt32() {
    uint8_t bytes[4];
    ReadBuffer(bytes, 4);
    // Lowest byte first, whatever the machine's own order: 01 02 00 00 gives 513. The casts to
    // unsigned keep the shift by 24 out of the sign bit.
    return static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                uint32_t(bytes[3]) << 24);
}

void TStream::WriteInt32(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    WriteBuffer(bytes, 4);
}

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
    if (count <= 0 || m_position < 0 || size_t(m_position) >= m_data.size())
        return 0;
    auto available = static_cast<int32_t>(m_data.size() - size_t(m_position));
    int32_t n = std::min(count, available);
    std::memcpy(buffer, m_data.data() + m_position, size_t(n));
    m_position += n;
    return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
    if (count <= 0 || m_position < 0)
        return 0;
    // Sizes are 32-bit signed: a write never takes the stream past 2 GiB - 1.
    int64_t end64 = int64_t(m_position) + count;
    if (end64 > std::numeric_limits<int32_t>::max()) {
        count = std::numeric_limits<int32_t>::max() - m_position;
        end64 = int64_t(m_position) + count;
        if (count <= 0)
            return 0;
    }
    auto end = size_t(end64);
    if (end > m_data.size()) {
        // Grows by at least half, so many small writes do not each copy the data: at capacity 100,
        // an end of 101 reserves 150.
        if (end > m_data.capacity())
            m_data.reserve(std::max(end, m_data.capacity() + m_data.capacity() / 2));
        // With 3 bytes held and position 5, writing 2 bytes resizes to 7, and bytes 3 and 4 become
        // zero.
        m_data.resize(end);
    }
    std::memcpy(m_data.data() + m_position, buffer, size_t(count));
    m_position = static_cast<int32_t>(end);
    return count;
}

int32_t TMemoryStream::Seek(int32_t offset, int origin) {
    int64_t base = origin == soFromCurrent ? m_position : origin == soFromEnd ? int64_t(m_data.size()) : 0;
    // Computed in 64 bits, so the sum cannot overflow before it is clamped; a target before the
    // start becomes 0.
    int64_t target = std::clamp<int64_t>(base + offset, 0, std::numeric_limits<int32_t>::max());
    m_position = static_cast<int32_t>(target);
    return m_position;
}

std::vector<uint8_t> TMemoryStream::TakeBytes() {
    m_position = 0;
    return std::exchange(m_data, {});
}

void TMemoryStream::Clear() {
    m_data.clear();
    // clear() alone keeps the capacity.
    m_data.shrink_to_fit();
    m_position = 0;
}

void TMemoryStream::SetSize(int32_t size) {
    m_data.resize(size_t(std::max(size, 0)));
    m_position = std::min(m_position, static_cast<int32_t>(m_data.size()));
}

} // namespace platform
