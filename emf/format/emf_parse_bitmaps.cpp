// Bitmap records. All of them locate the DIB header and bits through
// offset/size pairs, which must lie inside the record.
#include "emf/format/byte_reader.h"
#include "emf/format/emf_record_parse.h"
#include "emf/format/emf_records.h"

using namespace emf_parse;

namespace {

// The destination and source corners and the source size that both
// DIB-to-device records start with.
Status ReadDibPlacement(ByteReader& reader, BlitRecord& blit) {
    for (int32_t* field : {&blit.xDest, &blit.yDest, &blit.xSrc, &blit.ySrc, &blit.cxSrc, &blit.cySrc})
        *field = TRY(reader.readI32le());
    return Ok();
}

// The block shared by BITBLT, STRETCHBLT, MASKBLT, ALPHABLEND and
// TRANSPARENTBLT: destination, operation, source origin, source transform
// and colour, and the source DIB.
Result<BlitRecord> ReadBltPrefix(const EmfRecord& record, ByteReader& reader) {
    BlitRecord blit;
    blit.xDest = TRY(reader.readI32le());
    blit.yDest = TRY(reader.readI32le());
    blit.cxDest = TRY(reader.readI32le());
    blit.cyDest = TRY(reader.readI32le());
    blit.rop = TRY(reader.readU32le());
    blit.xSrc = TRY(reader.readI32le());
    blit.ySrc = TRY(reader.readI32le());
    blit.sourceXForm = TRY(ReadXForm(reader));
    blit.sourceBkColor = TRY(reader.readU32le());
    uint32_t usage = TRY(reader.readU32le());
    blit.source = TRY(ReadDib(record, TRY(ReadDibFields(reader)), usage));
    blit.cxSrc = blit.cxDest;
    blit.cySrc = blit.cyDest;
    return blit;
}

} // namespace

Result<BlitRecord> ParseBitBlt(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    BlitRecord blit = TRY(ReadBltPrefix(record, reader));
    if (EmfRecordType(record.type) != EmfRecordType::BitBlt) { // the others name the source size
        blit.cxSrc = TRY(reader.readI32le());
        blit.cySrc = TRY(reader.readI32le());
    }
    return blit;
}

Result<BlitRecord> ParseMaskBlt(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    BlitRecord blit = TRY(ReadBltPrefix(record, reader));
    blit.xMask = TRY(reader.readI32le());
    blit.yMask = TRY(reader.readI32le());
    uint32_t usage = TRY(reader.readU32le());
    blit.mask = TRY(ReadDib(record, TRY(ReadDibFields(reader)), usage));
    return blit;
}

Result<BlitRecord> ParsePlgBlt(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    BlitRecord blit;
    for (PointL& corner : blit.corners)
        corner = TRY(ReadPointL(reader));
    for (int32_t* field : {&blit.xSrc, &blit.ySrc, &blit.cxSrc, &blit.cySrc})
        *field = TRY(reader.readI32le());
    blit.sourceXForm = TRY(ReadXForm(reader));
    blit.sourceBkColor = TRY(reader.readU32le());
    uint32_t usage = TRY(reader.readU32le());
    blit.source = TRY(ReadDib(record, TRY(ReadDibFields(reader)), usage));
    blit.xMask = TRY(reader.readI32le());
    blit.yMask = TRY(reader.readI32le());
    uint32_t maskUsage = TRY(reader.readU32le());
    blit.mask = TRY(ReadDib(record, TRY(ReadDibFields(reader)), maskUsage));
    blit.cxDest = blit.cxSrc;
    blit.cyDest = blit.cySrc;
    blit.rop = 0xAACC0020; // the source where the mask is set, the destination elsewhere
    return blit;
}

Result<BlitRecord> ParseStretchDiBits(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    BlitRecord blit;
    TRY(ReadDibPlacement(reader, blit));
    const DibFields dib = TRY(ReadDibFields(reader));
    uint32_t usage = TRY(reader.readU32le());
    blit.rop = TRY(reader.readU32le());
    blit.cxDest = TRY(reader.readI32le());
    blit.cyDest = TRY(reader.readI32le());
    blit.source = TRY(ReadDib(record, dib, usage));
    blit.fromBottom = true;
    return blit;
}

Result<BlitRecord> ParseSetDiBitsToDevice(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    BlitRecord blit;
    TRY(ReadDibPlacement(reader, blit));
    const DibFields dib = TRY(ReadDibFields(reader));
    uint32_t usage = TRY(reader.readU32le());
    blit.startScan = TRY(reader.readU32le());
    blit.scanCount = TRY(reader.readU32le());
    blit.source = TRY(ReadDib(record, dib, usage));
    blit.cxDest = blit.cxSrc;
    blit.cyDest = blit.cySrc;
    blit.rop = uint32_t(gdi::TernaryRop::SrcCopy);
    blit.fromBottom = true;
    return blit;
}
