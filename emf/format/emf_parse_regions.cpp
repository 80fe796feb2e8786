// Region records: FILLRGN, FRAMERGN, INVERTRGN, PAINTRGN and EXTSELECTCLIPRGN.
#include "emf/format/byte_reader.h"
#include "emf/format/emf_record_parse.h"
#include "emf/format/emf_records.h"

using namespace emf_parse;

namespace {

constexpr uint32_t RgnDataHeaderSize = 32;

// RGNDATA of cbData bytes at `at`: a 32-byte header, then nCount rectangles.
Status ReadRegionData(const EmfRecord& record, RegionRecord& region, size_t at, uint32_t cbData) {
    if (cbData == 0)
        return Ok();
    auto data = TRY(Block(record, at, cbData));
    ByteReader reader(data, record.offset + at);
    TRY(reader.skip(8)); // dwSize, iType
    uint32_t count = TRY(reader.readU32le());
    TRY(reader.seek(RgnDataHeaderSize));
    if (count > reader.remaining() / 16)
        return Malformed(record, "more region rectangles than the record holds");
    region.rects.resize(count);
    for (auto& rect : region.rects)
        rect = TRY(ReadRectL(reader));
    region.empty = false;
    return Ok();
}

} // namespace

Result<RegionRecord> ParseRegion(const EmfRecord& record) {
    RegionRecord region;
    const auto type = EmfRecordType(record.type);
    if (type == EmfRecordType::ExtSelectClipRgn) { // cbRgnData, mode, data
        auto reader = FieldsAt(record, 8);
        uint32_t cbData = TRY(reader.readU32le());
        region.mode = gdi::RegionMode(TRY(reader.readU32le()));
        TRY(ReadRegionData(record, region, 16, cbData));
        return region;
    }
    auto reader = FieldsAt(record, 24); // after the bounds
    uint32_t cbData = TRY(reader.readU32le());
    if (type == EmfRecordType::FillRgn || type == EmfRecordType::FrameRgn) // these carry a brush
        region.brushIndex = TRY(reader.readU32le());
    if (type == EmfRecordType::FrameRgn)
        region.frameSize = TRY(ReadPointL(reader));
    TRY(ReadRegionData(record, region, reader.position(), cbData));
    return region;
}
