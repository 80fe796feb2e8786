/*
 * Builds the table that turns pixel indexes into opaque colours. ReadColorTable starts from all
 * black, then fills entries from the palette by position, from the palette through 16-bit indexes
 * in the header block, or from colours stored there.
 */
#include "emf/dib/dib_palette.h"

#include <algorithm>

using namespace platform;

namespace emf {

namespace {

constexpr QRgb Opaque = 0xFF000000u;
constexpr QRgb Black = Opaque;

constexpr std::array<QRgb, 20> SystemColors = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080,
    0xFFC0C0C0, 0xFFC0DCC0, 0xFFA6CAF0, 0xFFFFFBF0, 0xFFA0A0A4, 0xFF808080, 0xFFFF0000,
    0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

// Forces alpha to 255, since palette values may come with a zero top byte.
QRgb PaletteEntry(std::span<const QRgb> palette, size_t index) {
    return index < palette.size() ? (palette[index] | Opaque) : Black;
}

} // namespace

// The span points at a constant with static storage, so it stays valid after the call.
std::span<const QRgb> DefaultSystemPalette() {
    return SystemColors;
}

DibColorTable ReadColorTable(const DibLayout& layout, std::span<const uint8_t> bmi,
                             const DibDecodeOptions& options) {
    DibColorTable table;
    table.fill(Black);
    const std::span<const QRgb> palette =
        options.logicalPalette.empty() ? DefaultSystemPalette() : options.logicalPalette;
    const uint32_t count = layout.info.colorCount;
    if (options.usage == DibColorUsage::PalIndices) {
        for (uint32_t i = 0; i < count; ++i)
            table[i] = PaletteEntry(palette, i);
        return table;
    }
    const size_t offset = layout.colorTableOffset;
    const size_t entrySize = options.usage == DibColorUsage::PaletteIndices ? 2 : layout.colorEntrySize;
    // Only whole entries count: 10 bytes left at 4 each give 2, and the rest stay black. An offset
    // past the end gives none.
    const size_t available = bmi.size() > offset ? (bmi.size() - offset) / entrySize : 0;
    const size_t present = std::min<size_t>(count, available);
    for (size_t i = 0; i < present; ++i) {
        const uint8_t* entry = bmi.data() + offset + i * entrySize;
        // Indexes are little-endian: bytes 0x01, 0x02 mean 513. Colours are stored blue first, and
        // a fourth byte is ignored.
        if (options.usage == DibColorUsage::PaletteIndices)
            table[i] = PaletteEntry(palette, size_t(entry[0]) | size_t(entry[1]) << 8);
        else
            table[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    return table;
}

} // namespace emf
