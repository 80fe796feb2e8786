/*
 * Builds a byte vector field by field, low byte first whatever the host's byte order. The
 * appending methods return the writer so that calls chain in the order of the record's layout, and
 * the wider ones are built on U32 and Zeros.
 */
#include "emf/recorder/le_byte_writer.h"

#include "emf/format/byte_reader.h"

#include <cstring>

using namespace platform;

namespace emf {

LeByteWriter& LeByteWriter::U8(uint8_t value) {
    m_bytes.push_back(value);
    return *this;
}

LeByteWriter& LeByteWriter::U16(uint16_t value) {
    m_bytes.push_back(uint8_t(value));
    m_bytes.push_back(uint8_t(value >> 8));
    return *this;
}

LeByteWriter& LeByteWriter::U32(uint32_t value) {
    // 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(uint8_t(value >> shift));
    return *this;
}

LeByteWriter& LeByteWriter::F32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}

LeByteWriter& LeByteWriter::Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return I32(left).I32(top).I32(right).I32(bottom);
}

LeByteWriter& LeByteWriter::Bytes(std::span<const uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

LeByteWriter& LeByteWriter::Zeros(size_t count) {
    m_bytes.insert(m_bytes.end(), count, 0);
    return *this;
}

LeByteWriter& LeByteWriter::Align4() {
    // The outer remainder makes an aligned size add nothing: size 10 gets 2 zeros, size 8 gets
    // none.
    return Zeros((4 - m_bytes.size() % 4) % 4);
}

void LeByteWriter::PatchU32(uint32_t offset, uint32_t value) {
    WriteU32At(m_bytes, offset, value);
}

} // namespace emf
