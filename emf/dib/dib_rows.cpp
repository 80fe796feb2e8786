/*
 * Turns rows of uncompressed DIB pixels into 32-bit colours, by table lookup for indexed pixels,
 * by byte reordering for 24-bit ones and through channel masks for 16- and 32-bit ones. The mask
 * path does its costly work once: the constructor builds a scale table per channel, and ReadRow
 * then only masks, shifts and looks up.
 */
#include "emf/dib/dib_rows.h"

#include <bit>
#include <cstring>

using namespace platform;

namespace emf {

static_assert(std::endian::native == std::endian::little, "DIB rows are copied as little-endian words");

void ReadIndexedRow(const uint8_t* src, int width, int bitCount, const DibColorTable& table, QRgb* out) {
    if (bitCount == 8) {
        for (int x = 0; x < width; ++x)
            out[x] = table[src[x]];
        return;
    }
    const int perByte = 8 / bitCount;
    const unsigned valueMask = (1u << bitCount) - 1;
    for (int x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits: with 4 bits per pixel, x = 0 shifts by 4
        // and x = 1 by 0.
        const int shift = 8 - bitCount * (x % perByte + 1);
        out[x] = table[(src[x / perByte] >> shift) & valueMask];
    }
}

void ReadRgb24Row(const uint8_t* src, int width, QRgb* out) {
    for (int x = 0; x < width; ++x, src += 3)
        out[x] = qRgb(src[2], src[1], src[0]);
}

BitFieldUnpacker::Channel BitFieldUnpacker::MakeChannel(uint32_t mask) {
    Channel channel;
    channel.mask = mask;
    if (mask == 0) {
        // A one-entry table lets Read return 0 for a missing channel without a special case.
        channel.scale = {0};
        return channel;
    }
    channel.shift = std::countr_zero(mask);
    uint32_t maxValue = mask >> channel.shift;
    const int width = std::bit_width(maxValue);
    // Caps the table at 65536 entries: a 32-bit wide mask drops its 16 low bits. Read applies the
    // same drop, so its index stays within the table.
    channel.drop = width > 16 ? width - 16 : 0;
    maxValue >>= channel.drop;
    channel.scale.resize(size_t(maxValue) + 1);
    // Adding half the divisor rounds to nearest: for a 5-bit channel, 16 becomes (4080 + 15) / 31
    // = 132. A nonzero mask makes maxValue at least 1.
    for (uint32_t v = 0; v <= maxValue; ++v)
        channel.scale[v] = uint8_t((uint64_t(v) * 255 + maxValue / 2) / maxValue);
    return channel;
}

BitFieldUnpacker::BitFieldUnpacker(const std::array<uint32_t, 4>& masks, int bitCount)
    : m_bytesPerPixel(bitCount / 8) {
    for (size_t i = 0; i < masks.size(); ++i)
        m_channels[i] = MakeChannel(masks[i]);
    m_plain32 = bitCount == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF &&
                (masks[3] == 0xFF000000 || masks[3] == 0);
}

void BitFieldUnpacker::ReadRow(const uint8_t* src, int width, QRgb* out) const {
    if (m_plain32) {
        std::memcpy(out, src, size_t(width) * 4);
        // Without an alpha mask the top byte carries no alpha, so it is forced to opaque.
        if (!HasAlpha())
            for (int x = 0; x < width; ++x)
                out[x] |= 0xFF000000u;
        return;
    }
    const bool alpha = HasAlpha();
    for (int x = 0; x < width; ++x, src += m_bytesPerPixel) {
        uint32_t pixel = uint32_t(src[0]) | uint32_t(src[1]) << 8;
        if (m_bytesPerPixel == 4)
            pixel |= uint32_t(src[2]) << 16 | uint32_t(src[3]) << 24;
        const uint32_t a = alpha ? m_channels[3].Read(pixel) : 255;
        out[x] = qRgba(m_channels[0].Read(pixel), m_channels[1].Read(pixel), m_channels[2].Read(pixel), a);
    }
}

} // namespace emf
