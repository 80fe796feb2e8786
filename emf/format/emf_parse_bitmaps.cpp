// Bitmap records. All of them locate the DIB header and bits through
// offset/size pairs, which must lie inside the record.
#include "emf/format/byte_reader.h"
#include "emf/format/emf_record_parse.h"
#include "emf/format/emf_records.h"

using namespace platform;

namespace emf {

using namespace emf_parse;

namespace {

// The destination and source corners and the source size that both
// DIB-to-device records start with.
Status ReadDibPlacement(ByteReader& reader, BlitRecord& blit) {
    // Listed in record order. The destination size is not part of this block, so each caller has
    // to fill in cxDest and cyDest.
    for (int32_t* field : {&blit.xDest, &blit.yDest, &blit.xSrc, &blit.ySrc, &blit.cxSrc, &blit.cySrc})
        *field = TRY(reader.ReadI32Le());
    return Ok();
}

// The block shared by BITBLT, STRETCHBLT, MASKBLT, ALPHABLEND and
// TRANSPARENTBLT: destination, operation, source origin, source transform
// and colour, and the source DIB.
Result<BlitRecord> ReadBltPrefix(const EmfRecord& record, ByteReader& reader) {
    // Expects the reader at offset 24, just after the bounds, and leaves it right behind the DIB
    // fields. ReadDib goes through the record and does not move the reader, so callers can go on
    // with the fields that follow.
    BlitRecord blit;
    blit.xDest = TRY(reader.ReadI32Le());
    blit.yDest = TRY(reader.ReadI32Le());
    blit.cxDest = TRY(reader.ReadI32Le());
    blit.cyDest = TRY(reader.ReadI32Le());
    blit.rop = TRY(reader.ReadU32Le());
    blit.xSrc = TRY(reader.ReadI32Le());
    blit.ySrc = TRY(reader.ReadI32Le());
    blit.sourceXForm = TRY(ReadXForm(reader));
    blit.sourceBkColor = TRY(reader.ReadU32Le());
    uint32_t usage = TRY(reader.ReadU32Le());
    blit.source = TRY(ReadDib(record, TRY(ReadDibFields(reader)), usage));
    // Default for records that name no source size: the copy is then one to one. ParseBitBlt
    // overwrites it where the record has its own.
    blit.cxSrc = blit.cxDest;
    blit.cySrc = blit.cyDest;
    return blit;
}

} // namespace

Result<BlitRecord> ParseBitBlt(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    BlitRecord blit = TRY(ReadBltPrefix(record, reader));
    if (EmfRecordType(record.type) != EmfRecordType::BitBlt) { // the others name the source size
        blit.cxSrc = TRY(reader.ReadI32Le());
        blit.cySrc = TRY(reader.ReadI32Le());
    }
    return blit;
}

Result<BlitRecord> ParseMaskBlt(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    // The source size stays equal to the destination size, as set by ReadBltPrefix.
    BlitRecord blit = TRY(ReadBltPrefix(record, reader));
    blit.xMask = TRY(reader.ReadI32Le());
    blit.yMask = TRY(reader.ReadI32Le());
    uint32_t usage = TRY(reader.ReadU32Le());
    // A mask with no header gives an empty DibRef, not an error.
    blit.mask = TRY(ReadDib(record, TRY(ReadDibFields(reader)), usage));
    return blit;
}

Result<BlitRecord> ParsePlgBlt(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    BlitRecord blit;
    // The destination is given by corner points instead of a rectangle, so this record cannot use
    // ReadBltPrefix, although the fields from the source transform to the DIB follow the same
    // order.
    for (PointL& corner : blit.corners)
        corner = TRY(ReadPointL(reader));
    for (int32_t* field : {&blit.xSrc, &blit.ySrc, &blit.cxSrc, &blit.cySrc})
        *field = TRY(reader.ReadI32Le());
    blit.sourceXForm = TRY(ReadXForm(reader));
    blit.sourceBkColor = TRY(reader.ReadU32Le());
    uint32_t usage = TRY(reader.ReadU32Le());
    blit.source = TRY(ReadDib(record, TRY(ReadDibFields(reader)), usage));
    blit.xMask = TRY(reader.ReadI32Le());
    blit.yMask = TRY(reader.ReadI32Le());
    uint32_t maskUsage = TRY(reader.ReadU32Le());
    blit.mask = TRY(ReadDib(record, TRY(ReadDibFields(reader)), maskUsage));
    // The record has neither a destination size nor a raster operation. The size is taken from the
    // source, and the operation is fixed to the masked copy.
    blit.cxDest = blit.cxSrc;
    blit.cyDest = blit.cySrc;
    blit.rop = 0xAACC0020; // the source where the mask is set, the destination elsewhere
    return blit;
}

Result<BlitRecord> ParseStretchDiBits(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    BlitRecord blit;
    TRY(ReadDibPlacement(reader, blit));
    // Here the usage comes after the offsets and sizes, unlike in the block transfer records, so
    // the fields are held until ReadDib can be given both.
    const DibFields dib = TRY(ReadDibFields(reader));
    uint32_t usage = TRY(reader.ReadU32Le());
    blit.rop = TRY(reader.ReadU32Le());
    blit.cxDest = TRY(reader.ReadI32Le());
    blit.cyDest = TRY(reader.ReadI32Le());
    blit.source = TRY(ReadDib(record, dib, usage));
    // Set by the two DIB-to-device parsers; the other parsers in this group leave the default.
    // Source transform and background colour also keep their defaults, as these records have none.
    blit.fromBottom = true;
    return blit;
}

Result<BlitRecord> ParseSetDiBitsToDevice(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    BlitRecord blit;
    TRY(ReadDibPlacement(reader, blit));
    const DibFields dib = TRY(ReadDibFields(reader));
    uint32_t usage = TRY(reader.ReadU32Le());
    blit.startScan = TRY(reader.ReadU32Le());
    blit.scanCount = TRY(reader.ReadU32Le());
    blit.source = TRY(ReadDib(record, dib, usage));
    // This record cannot stretch: it has no destination size, so the source size serves for both,
    // and the operation is a plain copy.
    blit.cxDest = blit.cxSrc;
    blit.cyDest = blit.cySrc;
    blit.rop = uint32_t(gdi::TernaryRop::SrcCopy);
    blit.fromBottom = true;
    return blit;
}

} // namespace emf
