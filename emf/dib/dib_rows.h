#pragma once

#include "emf/dib/dib_palette.h"

#include <QRgb>

#include <array>
#include <cstdint>
#include <vector>

namespace emf {

// Row decoders for uncompressed pixels. Each reads one row of `width`
// pixels from src (which the caller has checked to hold the row) and writes
// 32-bit colours to out.

void ReadIndexedRow(const uint8_t* src, int width, int bitCount, const DibColorTable& table, QRgb* out);
void ReadRgb24Row(const uint8_t* src, int width, QRgb* out);

// 16- and 32-bit pixels through red, green, blue and alpha masks of any
// width, each channel scaled to 8 bits. Without an alpha mask the pixels
// are opaque; with one, the alpha channel is written as read.
class BitFieldUnpacker {
public:
    BitFieldUnpacker(const std::array<uint32_t, 4>& masks, int bitCount);
    bool HasAlpha() const { return m_channels[3].mask != 0; }
    void ReadRow(const uint8_t* src, int width, QRgb* out) const;

private:
    struct Channel {
        uint32_t mask = 0;
        int shift = 0; // moves the masked bits down to bit 0
        int drop = 0;  // low bits dropped so that the scale table stays small
        std::vector<uint8_t> scale;
        uint32_t Read(uint32_t pixel) const { return scale[((pixel & mask) >> shift) >> drop]; }
    };
    static Channel MakeChannel(uint32_t mask);

    std::array<Channel, 4> m_channels;
    int m_bytesPerPixel;
    bool m_plain32; // 8 bits per channel in B, G, R, A order: copied as is
};

} // namespace emf
