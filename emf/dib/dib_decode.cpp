/*
 * Turns a DIB's header block and pixel bits into a QImage. DecodeDib reads the layout first, then
 * the compression picks one of three paths: run-length data, an embedded JPEG or PNG, or plain
 * rows. Plain rows are checked for length before any is read, then go through ForEachRow, which
 * hands a row reader its source bytes and output line. Only 16- and 32-bit rows can carry alpha of
 * their own, and they pass through SettleAlpha last.
 */
#include "emf/dib/dib.h"

#include "emf/dib/dib_alpha.h"
#include "emf/dib/dib_embedded.h"
#include "emf/dib/dib_layout.h"
#include "emf/dib/dib_rle.h"
#include "emf/dib/dib_rows.h"

#include <algorithm>

using namespace platform;

namespace emf {

namespace {

// The resolution is set only when both values are positive; otherwise the image keeps Qt's
// default.
Result<QImage> NewImage(const DibInfo& info, QImage::Format format) {
    QImage image(info.width, info.height, format);
    if (image.isNull())
        return MakeError(ErrorKind::Internal, "DIB: cannot allocate the image");
    if (info.xPelsPerMeter > 0 && info.yPelsPerMeter > 0) {
        image.setDotsPerMeterX(info.xPelsPerMeter);
        image.setDotsPerMeterY(info.yPelsPerMeter);
    }
    return image;
}

// Calls readRow(source row, output line) for each row, bottom-up or top-down.
template <typename ReadRow>
void ForEachRow(const DibInfo& info, std::span<const uint8_t> bits, QImage& image, ReadRow readRow) {
    for (int row = 0; row < info.height; ++row) {
        const int line = info.topDown ? row : info.height - 1 - row;
        readRow(bits.data() + uint64_t(row) * info.stride, reinterpret_cast<QRgb*>(image.scanLine(line)));
    }
}

// The masks the pixels are read with. Where alpha is read at all, the top
// byte of 32-bit pixels whose bit fields leave it out of the colours is
// alpha: ALPHABLEND reads it there whatever the masks say.
std::array<uint32_t, 4> PixelMasks(const DibLayout& layout, DibAlpha alpha) {
    std::array<uint32_t, 4> masks = layout.masks;
    // With colour masks 0xFF0000, 0xFF00 and 0xFF the top byte is free and becomes alpha; a red
    // mask of 0xFF000000 claims it, so no alpha is added.
    const bool topByteFree = ((masks[0] | masks[1] | masks[2]) & 0xFF000000u) == 0;
    if (alpha != DibAlpha::Ignore && layout.info.bitCount == 32 && masks[3] == 0 && topByteFree)
        masks[3] = 0xFF000000u;
    return masks;
}

Result<QImage> DecodeRows(const DibLayout& layout, std::span<const uint8_t> bmi,
                          std::span<const uint8_t> bits, const DibDecodeOptions& options) {
    const DibInfo& info = layout.info;
    // This must come before any ForEachRow call, which computes row pointers from the stride
    // alone.
    TRY(CheckRowsPresent(info, bits));
    if (info.bitCount <= 8) {
        QImage image = TRY(NewImage(info, QImage::Format_RGB32));
        const DibColorTable table = ReadColorTable(layout, bmi, options);
        ForEachRow(info, bits, image, [&](const uint8_t* src, QRgb* out) {
            ReadIndexedRow(src, info.width, info.bitCount, table, out);
        });
        return image;
    }
    if (info.bitCount == 24) {
        QImage image = TRY(NewImage(info, QImage::Format_RGB32));
        ForEachRow(info, bits, image,
                   [&](const uint8_t* src, QRgb* out) { ReadRgb24Row(src, info.width, out); });
        return image;
    }
    const BitFieldUnpacker unpacker(PixelMasks(layout, options.alpha), info.bitCount);
    // The format follows the masks, so pixels without alpha start as RGB32 and need no settling.
    QImage image =
        TRY(NewImage(info, unpacker.HasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32));
    ForEachRow(info, bits, image,
               [&](const uint8_t* src, QRgb* out) { unpacker.ReadRow(src, info.width, out); });
    if (unpacker.HasAlpha())
        SettleAlpha(image, options.alpha);
    return image;
}

Result<QImage> DecodeRle(const DibLayout& layout, std::span<const uint8_t> bmi, std::span<const uint8_t> bits,
                         const DibDecodeOptions& options) {
    const DibInfo& info = layout.info;
    // A stated size shorter than the bits drops trailing bytes; zero means unstated, and a larger
    // one is ignored.
    if (info.imageSize != 0 && info.imageSize < bits.size())
        bits = bits.first(info.imageSize);
    QImage image = TRY(NewImage(info, QImage::Format_ARGB32_Premultiplied));
    // New QImage memory is uninitialised, and pixels the runs skip must read as transparent.
    image.fill(Qt::transparent);
    const DibColorTable table = ReadColorTable(layout, bmi, options);
    // Only when the returned count equals width times height is the image relabelled as opaque;
    // otherwise it keeps its alpha channel.
    if (ExpandRle(bits, info, table, image) == int64_t(info.width) * info.height)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

Result<QImage> DecodeEmbedded(const DibInfo& info, std::span<const uint8_t> bits, DibAlpha alpha) {
    QImage image = TRY(DecodeEmbeddedImage(bits, info));
    if (alpha == DibAlpha::Ignore && image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

} // namespace

Result<QImage> DecodeDib(std::span<const uint8_t> bmi, std::span<const uint8_t> bits,
                         const DibDecodeOptions& options) {
    DibLayout layout = TRY(ReadDibLayout(bmi));
    // Lowering the height here makes the length check, the image size and the bottom-up order all
    // use the band: scanCount 10 on a 100-row DIB needs bits for, and yields, 10 rows.
    if (options.scanCount != 0 && !IsCompressed(layout.info.compression))
        layout.info.height = int(std::min<uint32_t>(options.scanCount, uint32_t(layout.info.height)));
    switch (layout.info.compression) {
    case DibCompression::Rle8:
    case DibCompression::Rle4:
        return DecodeRle(layout, bmi, bits, options);
    case DibCompression::Jpeg:
    case DibCompression::Png:
        return DecodeEmbedded(layout.info, bits, options.alpha);
    // Rgb and both bit field kinds land here; the layout reader has already refused values beyond
    // the enum.
    default:
        return DecodeRows(layout, bmi, bits, options);
    }
}

Result<QImage> DecodeDib(std::span<const uint8_t> bmi, std::span<const uint8_t> bits, DibColorUsage usage) {
    DibDecodeOptions options;
    options.usage = usage;
    return DecodeDib(bmi, bits, options);
}

bool DibHasAlpha(const QImage& decoded) {
    return decoded.hasAlphaChannel();
}

} // namespace emf
