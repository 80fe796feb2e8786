#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace emf {

// Appends little-endian fields to a byte vector, for the records the recorder
// writes and the object descriptions it compares.
class LeByteWriter {
public:
    LeByteWriter& U8(uint8_t value);
    LeByteWriter& U16(uint16_t value);
    LeByteWriter& I16(int16_t value) { return U16(uint16_t(value)); }
    LeByteWriter& U32(uint32_t value);
    LeByteWriter& I32(int32_t value) { return U32(uint32_t(value)); }
    LeByteWriter& F32(float value);
    LeByteWriter& Rect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    LeByteWriter& Bytes(std::span<const uint8_t> bytes);
    LeByteWriter& Zeros(size_t count);
    // Pads with zeros to the next multiple of four bytes.
    LeByteWriter& Align4();

    uint32_t Position() const { return uint32_t(m_bytes.size()); }
    // Overwrites a 32-bit field written earlier (an offset known only later).
    void PatchU32(uint32_t offset, uint32_t value);

    std::vector<uint8_t> Take() && { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace emf
