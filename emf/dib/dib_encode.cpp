/*
 * Packs a QImage into the header and pixel bits of an uncompressed DIB. EncodeDib first converts
 * to a 32-bit format, so that the opacity scan and WriteRow can read QRgb values, then picks the
 * bit count, writes the rows and fills in the header last, when the size of the bits is known.
 */
#include "emf/dib/dib.h"

#include "emf/format/byte_reader.h"

#include <algorithm>
#include <cstdint>

using namespace platform;

namespace emf {

namespace {

constexpr size_t InfoHeaderSize = 40;

bool IsOpaque(const QImage& image) {
    if (!image.hasAlphaChannel())
        return true;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

std::vector<uint8_t> InfoHeader(const QImage& image, int bitCount, size_t bitsSize) {
    // Fields not written below stay zero, among them the compression, which makes it BI_RGB.
    std::vector<uint8_t> header(InfoHeaderSize, 0);
    const std::span<uint8_t> out(header);
    WriteU32At(out, 0, InfoHeaderSize);
    WriteU32At(out, 4, uint32_t(image.width()));
    WriteU32At(out, 8, uint32_t(image.height()));
    // The two 16-bit fields share one little-endian word: 24 bits gives 0x00180001.
    WriteU32At(out, 12, 1u | uint32_t(bitCount) << 16); // planes, bit count
    // A size beyond 32 bits is stored as 0, which BI_RGB allows.
    WriteU32At(out, 20, bitsSize > UINT32_MAX ? 0 : uint32_t(bitsSize));
    WriteU32At(out, 24, uint32_t(std::max(image.dotsPerMeterX(), 0)));
    WriteU32At(out, 28, uint32_t(std::max(image.dotsPerMeterY(), 0)));
    return header;
}

void WriteRow(const QRgb* line, int width, bool withAlpha, uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        *out++ = uint8_t(qBlue(line[x]));
        *out++ = uint8_t(qGreen(line[x]));
        *out++ = uint8_t(qRed(line[x]));
        if (withAlpha)
            *out++ = uint8_t(qAlpha(line[x]));
    }
}

} // namespace

EncodedDib EncodeDib(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage pixels = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                        : QImage::Format_RGB32);
    // The pixels decide, not the format: an image with an alpha channel but alpha 255 throughout
    // is stored as 24-bit.
    const bool withAlpha = !IsOpaque(pixels);
    const int bitCount = withAlpha ? 32 : 24;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, so 9 bytes become 12. The
    // padding stays zero from the assign below.
    const size_t stride = (size_t(pixels.width()) * size_t(bitCount) + 31) / 32 * 4;
    EncodedDib dib;
    dib.bits.assign(stride * size_t(pixels.height()), 0);
    for (int row = 0; row < pixels.height(); ++row) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(pixels.height() - 1 - row));
        WriteRow(line, pixels.width(), withAlpha, dib.bits.data() + size_t(row) * stride);
    }
    dib.header = InfoHeader(pixels, bitCount, dib.bits.size());
    return dib;
}

} // namespace emf
