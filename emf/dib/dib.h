#pragma once

#include "platform/result.h"

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace emf {

// Device-independent bitmaps as EMF records carry them: a header with its
// colour table (the "BMI" block) and the pixel bits, each located by the
// record's offset and size fields.

// How the colour table of a DIB is to be read (the record's Usage field).
enum class DibColorUsage : uint32_t { RgbColors = 0, PaletteIndices = 1, PalIndices = 2 };

// The largest bitmap decoded, in pixels; larger ones are refused so that a
// hostile header cannot make us allocate without bound.
inline constexpr int64_t MaxDibPixels = 64ll * 1024 * 1024;

// The compression kinds a DIB header can name.
enum class DibCompression : uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    Jpeg = 4,
    Png = 5,
    AlphaBitFields = 6,
};

// What a DIB header says, read and checked without touching the pixel bits.
struct DibInfo {
    uint32_t headerSize = 0; // 12, 40, 52, 56, 108 or 124
    int width = 0;           // > 0
    int height = 0;          // > 0; the sign of the stored height is in topDown
    bool topDown = false;
    int bitCount = 0;
    DibCompression compression = DibCompression::Rgb;
    uint32_t imageSize = 0; // byte count of compressed bits; often 0 for BI_RGB
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorCount = 0; // colour table entries the pixels may use (0 above 8 bits)
    uint64_t stride = 0;     // bytes per uncompressed row, padded to 32 bits
};

// Reads and checks a DIB header (size, dimensions against MaxDibPixels, bit
// count against the compression). The same checks DecodeDib makes first.
platform::Result<DibInfo> ReadDibInfo(std::span<const uint8_t> bmi);

// What becomes of the alpha bytes of 32-bit (and alpha-masked) pixels.
//  Auto:   alpha is taken as premultiplied (colour channels are clamped to it),
//          except that a bitmap whose alpha values are all zero is opaque:
//          writers leave the "reserved" byte of BI_RGB pixels at zero.
//  Ignore: every pixel the bits give is opaque (what plain BitBlt and
//          StretchDIBits do).
//  Exact:  alpha is taken as premultiplied, all-zero alpha stays transparent
//          (what AlphaBlend with per-pixel alpha does).
// Auto and Exact read the top byte of 32-bit pixels as alpha also when bit
// fields leave it out of every mask, as AlphaBlend does.
enum class DibAlpha { Auto, Ignore, Exact };

struct DibDecodeOptions {
    DibColorUsage usage = DibColorUsage::RgbColors;
    // The selected logical palette, for PaletteIndices and PalIndices. When
    // empty, the default 20-colour system palette is used; indexes beyond
    // the palette read as black.
    std::span<const QRgb> logicalPalette;
    DibAlpha alpha = DibAlpha::Auto;
    // SETDIBITSTODEVICE stores only a band of the bitmap: when non-zero, the
    // bits hold this many rows (the first one nearest the DIB's origin row)
    // and the result has min(scanCount, height) rows. Compressed DIBs are
    // always decoded whole.
    uint32_t scanCount = 0;
};

// Decodes a DIB into an image in Format_ARGB32_Premultiplied (or Format_RGB32
// when it has no alpha). Handles core, info, V4 and V5 headers; 1, 4, 8, 16,
// 24 and 32 bits; colour tables, bit fields, RLE4, RLE8, embedded JPEG and
// PNG; bottom-up and top-down rows. Every size and count is checked against
// the spans given; nothing is read outside them.
//
// Lenient where a picture can still be drawn faithfully:
//  - a colour table shorter than the header says: missing entries are black;
//    pixel indexes beyond the table are black;
//  - the last row of uncompressed bits may lack its padding bytes;
//  - RLE data may end without an end-of-bitmap escape, runs past the end of
//    a row are clipped; pixels that the RLE data skips (delta, early end of
//    line or of bitmap) are transparent, as GDI leaves them undrawn.
// Refused (a ParseError; the caller skips the one record): unknown header
// sizes, bit counts or compressions (CMYK), zero or negative width, zero
// height or INT_MIN, more than MaxDibPixels pixels, top-down compressed bits,
// bit field masks outside the BMI block, uncompressed bits shorter than the
// rows need, and embedded JPEG/PNG data that does not decode to the header's
// size.
platform::Result<QImage> DecodeDib(std::span<const uint8_t> bmi, std::span<const uint8_t> bits,
                                   const DibDecodeOptions& options);
platform::Result<QImage> DecodeDib(std::span<const uint8_t> bmi, std::span<const uint8_t> bits,
                                   DibColorUsage usage = DibColorUsage::RgbColors);

// True when the decoded DIB has pixels that are not fully opaque (from
// 32-bit or alpha-masked pixels as DibAlpha settled them, PNG alpha, or
// pixels that RLE data skipped), which ALPHABLEND needs to know.
bool DibHasAlpha(const QImage& decoded);

// Reads a monochrome (1-bit, uncompressed) DIB as a mask, as MASKBLT and
// PLGBLT carry: a Format_Alpha8 image where set bits are 255 and clear bits
// 0, whatever the colour table says. Other bit counts are refused.
platform::Result<QImage> DecodeDibMask(std::span<const uint8_t> bmi, std::span<const uint8_t> bits);

// A DIB ready to be stored in an EMF record: a 40-byte BITMAPINFOHEADER (no
// colour table) and bottom-up rows: 24-bit when every pixel is opaque,
// otherwise 32-bit BI_RGB holding premultiplied BGRA (as AlphaBlend reads
// it). Pels-per-metre come from the image's dots per metre. A null image
// gives empty vectors. DecodeDib gives back the same pixels, except that an
// image whose every pixel is fully transparent reads back (with DibAlpha::
// Auto) as opaque black: such a bitmap draws nothing and is not worth storing.
struct EncodedDib {
    std::vector<uint8_t> header;
    std::vector<uint8_t> bits;
};
EncodedDib EncodeDib(const QImage& image);

} // namespace emf
