// Images: STRETCHDIBITS for opaque ones, ALPHABLEND for ones with alpha.
#include "emf/recorder/emf_paint_engine.h"

#include "emf/dib/dib.h"
#include "emf/format/gdi.h"
#include "emf/recorder/emf_record_builder.h"
#include "emf/recorder/emf_shape_records.h"

using namespace platform;

namespace emf {

namespace {

constexpr uint32_t DibRgbColors = 0;
constexpr uint32_t StretchDibitsFixedSize = EmfRecordFixedSize(EmfRecordType::StretchDIBits);
constexpr uint32_t AlphaBlendFixedSize = EmfRecordFixedSize(EmfRecordType::AlphaBlend);
constexpr uint8_t AcSrcOver = 0, AcSrcAlpha = 1;

// Both rectangles describe the same destination: the bounds go into the record's bounds field,
// while the logical one places the image under the recorded world transform.
struct ImagePlacement {
    QRect deviceBounds; // inclusive pixels
    QRect logical;      // destination in logical units
    QSize source;
};

void WriteBounds(LeByteWriter& record, const QRect& bounds) {
    record.Rect(bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
}

std::vector<uint8_t> StretchDibitsRecord(const ImagePlacement& at, const EncodedDib& dib) {
    EmfRecordBuilder record(EmfRecordType::StretchDIBits);
    WriteBounds(record, at.deviceBounds);
    record.I32(at.logical.x()).I32(at.logical.y());
    // The source rectangle is the whole image, from (0, 0) to its full size in pixels.
    record.I32(0).I32(0).I32(at.source.width()).I32(at.source.height());
    // Offsets count from the start of the record. The header follows the fixed fields and the bits
    // follow the header, so 80 fixed bytes and a 40-byte header put the bits at 120. The two
    // Bytes() calls at the end must keep this order.
    record.U32(StretchDibitsFixedSize).U32(uint32_t(dib.header.size()));
    record.U32(StretchDibitsFixedSize + uint32_t(dib.header.size())).U32(uint32_t(dib.bits.size()));
    record.U32(DibRgbColors).U32(uint32_t(gdi::TernaryRop::SrcCopy));
    record.I32(at.logical.width()).I32(at.logical.height());
    record.Bytes(dib.header).Bytes(dib.bits);
    return std::move(record).Finish();
}

std::vector<uint8_t> AlphaBlendRecord(const ImagePlacement& at, const EncodedDib& dib) {
    EmfRecordBuilder record(EmfRecordType::AlphaBlend);
    WriteBounds(record, at.deviceBounds);
    // Here the destination size follows its origin at once, whereas STRETCHDIBITS keeps it for the
    // end of the fixed fields.
    record.I32(at.logical.x()).I32(at.logical.y()).I32(at.logical.width()).I32(at.logical.height());
    record.U8(AcSrcOver).U8(0).U8(255).U8(AcSrcAlpha); // per-pixel premultiplied alpha
    record.I32(0).I32(0);                              // xSrc, ySrc
    record.F32(1).F32(0).F32(0).F32(1).F32(0).F32(0);  // XformSrc: identity
    record.U32(0).U32(DibRgbColors);                   // BkColorSrc, UsageSrc
    record.U32(AlphaBlendFixedSize).U32(uint32_t(dib.header.size()));
    record.U32(AlphaBlendFixedSize + uint32_t(dib.header.size())).U32(uint32_t(dib.bits.size()));
    record.I32(at.source.width()).I32(at.source.height());
    record.Bytes(dib.header).Bytes(dib.bits);
    return std::move(record).Finish();
}

// Reads the bit count from bytes 14 and 15 of the bitmap header, low byte first; only 32 bits per
// pixel counts as having alpha. The size test keeps both reads within the header.
bool HasAlpha(const EncodedDib& dib) {
    return dib.header.size() >= 16 && (dib.header[14] | dib.header[15] << 8) == 32;
}

} // namespace

void EmfPaintEngine::WriteImage(const QRectF& target, const QImage& image, const QTransform& transform) {
    // The clip must come first: writing a clip switches the recorded transform to identity, and
    // SyncTransform() then puts the wanted one in place. In the other order the image could be
    // drawn untransformed.
    SyncClip();
    SyncTransform(transform);
    const QRectF device = transform.mapRect(target);
    AddInk(device);
    const QPoint topLeft = ToLogical(target.topLeft());
    const QPoint bottomRight = ToLogical(target.bottomRight());
    // QRect takes its bottom right corner as inclusive, hence the minus one: logical edges 0 and
    // 160 give corners 0 and 159 and a width of 160.
    const ImagePlacement at{device.toAlignedRect(),
                            QRect(topLeft, QPoint(bottomRight.x() - 1, bottomRight.y() - 1)), image.size()};
    const EncodedDib dib = EncodeDib(image);
    // An empty header means there is no bitmap to record, so no image record is written.
    if (dib.header.empty())
        return;
    Append(HasAlpha(dib) ? AlphaBlendRecord(at, dib) : StretchDibitsRecord(at, dib));
}

} // namespace emf
