/*
 * Turns a 1-bit DIB into an 8-bit alpha mask, reading the bits directly so that the colour table
 * plays no part. The layout and row length are checked before any pixel is read.
 */
#include "emf/dib/dib.h"

#include "emf/dib/dib_layout.h"

using namespace platform;

namespace emf {

Result<QImage> DecodeDibMask(std::span<const uint8_t> bmi, std::span<const uint8_t> bits) {
    const DibLayout layout = TRY(ReadDibLayout(bmi));
    const DibInfo& info = layout.info;
    if (info.bitCount != 1 || info.compression != DibCompression::Rgb)
        return MakeError(ErrorKind::Unsupported, "DIB: a mask must be an uncompressed 1-bit bitmap");
    TRY(CheckRowsPresent(info, bits));
    QImage mask(info.width, info.height, QImage::Format_Alpha8);
    if (mask.isNull())
        return MakeError(ErrorKind::Internal, "DIB: cannot allocate the mask");
    for (int row = 0; row < info.height; ++row) {
        const uint8_t* src = bits.data() + uint64_t(row) * info.stride;
        uint8_t* out = mask.scanLine(info.topDown ? row : info.height - 1 - row);
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        for (int x = 0; x < info.width; ++x)
            out[x] = (src[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
    }
    return mask;
}

} // namespace emf
