#pragma once

#include "result.h"

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

// Device-independent bitmaps as EMF records carry them: a header with its
// colour table (the "BMI" block) and the pixel bits, each located by the
// record's offset and size fields.

// How the colour table of a DIB is to be read (the record's Usage field).
enum class DibColorUsage : uint32_t { RgbColors = 0, PaletteIndices = 1, PalIndices = 2 };

// The largest bitmap decoded, in pixels; larger ones are refused so that a
// hostile header cannot make us allocate without bound.
inline constexpr int64_t MaxDibPixels = 64ll * 1024 * 1024;

// Decodes a DIB into an image in Format_ARGB32_Premultiplied (or Format_RGB32
// when it has no alpha). Handles core, info, V4 and V5 headers; 1, 4, 8, 16,
// 24 and 32 bits; colour tables, bit fields, RLE4, RLE8, embedded JPEG and
// PNG; bottom-up and top-down rows. Every size and count is checked against
// the spans given; nothing is read outside them.
Result<QImage> DecodeDib(std::span<const uint8_t> bmi, std::span<const uint8_t> bits,
                         DibColorUsage usage = DibColorUsage::RgbColors);

// True when the decoded DIB has meaningful alpha (32-bit with a non-zero
// alpha byte somewhere, or an alpha mask), which ALPHABLEND needs to know.
bool DibHasAlpha(const QImage& decoded);

// A DIB ready to be stored in an EMF record: a 40-byte BITMAPINFOHEADER (no
// colour table) and bottom-up 24-bit rows, or 32-bit rows with alpha when the
// image has an alpha channel.
struct EncodedDib {
    std::vector<uint8_t> header;
    std::vector<uint8_t> bits;
};
EncodedDib EncodeDib(const QImage& image);
