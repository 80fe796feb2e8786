#pragma once

#include "emf/dib/dib.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace emf {

// Where the parts of a BMI block lie, as the decoder needs them: the checked
// header fields, the bit field masks and the colour table position.
struct DibLayout {
    DibInfo info;
    // Red, green, blue and alpha masks of 16- and 32-bit pixels (BI_RGB ones
    // get the fixed layouts). An alpha mask of 0 means no alpha.
    std::array<uint32_t, 4> masks{};
    size_t colorTableOffset = 0; // in the BMI block
    size_t colorEntrySize = 4;   // RGBQUAD, or RGBTRIPLE for core headers
};

platform::Result<DibLayout> ReadDibLayout(std::span<const uint8_t> bmi);

// Bytes that hold one row's pixels, without the padding.
inline uint64_t DibRowBytes(const DibInfo& info) {
    return (uint64_t(info.width) * uint64_t(info.bitCount) + 7) / 8;
}

// Uncompressed bits must hold every row; the last may lack its padding.
platform::Status CheckRowsPresent(const DibInfo& info, std::span<const uint8_t> bits);

inline bool IsCompressed(DibCompression compression) {
    return compression == DibCompression::Rle8 || compression == DibCompression::Rle4 ||
           compression == DibCompression::Jpeg || compression == DibCompression::Png;
}

} // namespace emf
