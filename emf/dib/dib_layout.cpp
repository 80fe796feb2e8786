/*
 * Reads and checks a DIB's header block, and works out where its masks and colour table lie and
 * how long its rows are. ReadDibLayout picks the core or info header reader by the size field,
 * checks dimensions and bit count, then derives masks, colour count and stride, so later code can
 * rely on positive, bounded dimensions. ReadDibInfo returns just the header part, and
 * CheckRowsPresent uses the stride to test the pixel bits.
 */
#include "emf/dib/dib_layout.h"

#include "emf/format/byte_reader.h"

#include <climits>

using namespace platform;

namespace emf {

namespace {

constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;
constexpr size_t MasksOffset = 40; // masks follow, or are part of, a 40-byte header

ParseError Malformed(std::string what, uint64_t offset = 0) {
    return MakeError(ErrorKind::Malformed, "DIB: " + std::move(what), offset);
}

bool IsKnownHeaderSize(uint32_t size) {
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Core headers have unsigned 16-bit dimensions, so rows are always bottom-up, and no compression
// or colour count: the defaults stand for Rgb and a full table. Colour entries take 3 bytes.
Result<DibLayout> ReadCoreHeader(ByteReader& reader) {
    DibLayout layout;
    DibInfo& info = layout.info;
    info.headerSize = CoreHeaderSize;
    info.width = TRY(reader.ReadU16Le());
    info.height = TRY(reader.ReadU16Le());
    TRY(reader.Skip(2)); // planes
    info.bitCount = TRY(reader.ReadU16Le());
    if (info.bitCount != 1 && info.bitCount != 4 && info.bitCount != 8 && info.bitCount != 24)
        return Malformed("bit count not valid for a core header", 10);
    layout.colorEntrySize = 3;
    return layout;
}

Result<DibLayout> ReadInfoHeader(ByteReader& reader, uint32_t headerSize, uint32_t& colorUsed) {
    DibLayout layout;
    DibInfo& info = layout.info;
    info.headerSize = headerSize;
    info.width = TRY(reader.ReadI32Le());
    int32_t height = TRY(reader.ReadI32Le());
    // INT_MIN has no positive counterpart, so negating it below would overflow.
    if (height == INT_MIN)
        return Malformed("height out of range", 8);
    info.topDown = height < 0;
    info.height = height < 0 ? -height : height;
    TRY(reader.Skip(2)); // planes: GDI ignores anything but the bit count
    info.bitCount = TRY(reader.ReadU16Le());
    uint32_t compression = TRY(reader.ReadU32Le());
    // Checked before the cast, so that info.compression is always one of the enum's values.
    if (compression > uint32_t(DibCompression::AlphaBitFields))
        return MakeError(ErrorKind::Unsupported, "DIB: compression not supported", 16);
    info.compression = DibCompression(compression);
    info.imageSize = TRY(reader.ReadU32Le());
    info.xPelsPerMeter = TRY(reader.ReadI32Le());
    info.yPelsPerMeter = TRY(reader.ReadI32Le());
    colorUsed = TRY(reader.ReadU32Le());
    return layout;
}

// Which bit counts each compression allows; top-down rows only uncompressed.
Status CheckBitCount(const DibInfo& info) {
    const int bits = info.bitCount;
    bool valid = false;
    switch (info.compression) {
    case DibCompression::Rgb:
        valid = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        break;
    case DibCompression::Rle8:
        valid = bits == 8;
        break;
    case DibCompression::Rle4:
        valid = bits == 4;
        break;
    case DibCompression::BitFields:
    case DibCompression::AlphaBitFields:
        valid = bits == 16 || bits == 32;
        break;
    case DibCompression::Jpeg:
    case DibCompression::Png:
        // Bit count 0 is allowed here because the embedded image defines its own pixels; colour
        // count and stride then come out as 0.
        valid = bits == 0 || bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        break;
    }
    if (!valid)
        return Malformed("bit count not valid for the compression", 14);
    if (info.topDown && IsCompressed(info.compression))
        return Malformed("top-down bitmaps cannot be compressed", 8);
    return Ok();
}

Status CheckDimensions(const DibInfo& info) {
    if (info.width <= 0 || info.height <= 0)
        return Malformed("empty or negative dimensions", 4);
    // The product is taken in 64 bits, as two ints could overflow. 8192 x 8192 equals the limit
    // and passes.
    if (int64_t(info.width) * int64_t(info.height) > MaxDibPixels)
        return MakeError(ErrorKind::Unsupported, "DIB: bitmap too large", 4);
    return Ok();
}

// The masks of 16- and 32-bit pixels: fixed for BI_RGB, after a 40-byte
// header or inside the larger ones for bit fields.
Status ReadMasks(DibLayout& layout, std::span<const uint8_t> bmi) {
    DibInfo& info = layout.info;
    const bool bitFields =
        info.compression == DibCompression::BitFields || info.compression == DibCompression::AlphaBitFields;
    // Without bit fields the masks are fixed: 5 bits per colour at 16 bits, and one byte each, the
    // top one as alpha, at 32. Lower bit counts leave them zero.
    if (!bitFields) {
        if (info.bitCount == 16)
            layout.masks = {0x7C00, 0x03E0, 0x001F, 0};
        else if (info.bitCount == 32)
            layout.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
        return Ok();
    }
    // A 52-byte header holds three masks and larger ones four. After a 40-byte header there are
    // three, or four for AlphaBitFields.
    size_t maskCount = 3;
    if (info.headerSize > InfoHeaderSize)
        maskCount = info.headerSize >= 56 ? 4 : 3;
    else if (info.compression == DibCompression::AlphaBitFields)
        maskCount = 4;
    ByteReader reader(bmi);
    TRY(reader.Seek(MasksOffset));
    for (size_t i = 0; i < maskCount; ++i)
        layout.masks[i] = TRY(reader.ReadU32Le());
    // Masks that follow a 40-byte header push the colour table back, to 52 for three or 56 for
    // four. In larger headers they lie inside, so the table stays at the header's end.
    if (info.headerSize == InfoHeaderSize)
        layout.colorTableOffset = MasksOffset + 4 * maskCount;
    return Ok();
}

} // namespace

Result<DibLayout> ReadDibLayout(std::span<const uint8_t> bmi) {
    ByteReader reader(bmi);
    const uint32_t headerSize = TRY(reader.ReadU32Le());
    if (!IsKnownHeaderSize(headerSize))
        return MakeError(ErrorKind::Unsupported, "DIB: unknown header size", 0);
    // The size field is compared with the block before any other field is read.
    if (bmi.size() < headerSize)
        return MakeError(ErrorKind::Truncated, "DIB: header ends early", bmi.size());
    uint32_t colorUsed = 0;
    DibLayout layout = headerSize == CoreHeaderSize ? TRY(ReadCoreHeader(reader))
                                                    : TRY(ReadInfoHeader(reader, headerSize, colorUsed));
    DibInfo& info = layout.info;
    TRY(CheckDimensions(info));
    TRY(CheckBitCount(info));
    // Set before ReadMasks, which may move it past the masks.
    layout.colorTableOffset = headerSize;
    TRY(ReadMasks(layout, bmi));
    if (info.bitCount >= 1 && info.bitCount <= 8) {
        // Zero or too many used colours mean a full table: at 4 bits, 0 and 300 both give 16,
        // while 5 stays 5. This bounds the later reads of the table.
        const uint32_t full = 1u << info.bitCount;
        info.colorCount = colorUsed == 0 || colorUsed > full ? full : colorUsed;
    }
    // Rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 16 bytes.
    info.stride = (uint64_t(info.width) * uint64_t(info.bitCount) + 31) / 32 * 4;
    return layout;
}

Result<DibInfo> ReadDibInfo(std::span<const uint8_t> bmi) {
    DibLayout layout = TRY(ReadDibLayout(bmi));
    return layout.info;
}

Status CheckRowsPresent(const DibInfo& info, std::span<const uint8_t> bits) {
    // The last row counts without padding: 5 pixels of 24 bits in 2 rows need 16 + 15 = 31 bytes.
    // The height must be at least 1, or height - 1 would wrap to a huge number.
    const uint64_t needed = info.stride * uint64_t(info.height - 1) + DibRowBytes(info);
    if (bits.size() < needed)
        return MakeError(ErrorKind::Truncated, "DIB: pixel bits shorter than the rows need", bits.size());
    return Ok();
}

} // namespace emf
