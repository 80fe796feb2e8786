// Region records: FILLRGN, FRAMERGN, INVERTRGN, PAINTRGN and EXTSELECTCLIPRGN.
#include "emf/format/byte_reader.h"
#include "emf/format/emf_record_parse.h"
#include "emf/format/emf_records.h"

using namespace platform;

namespace emf {

using namespace emf_parse;

namespace {

// The rectangles start at this offset within the data block, not within the record.
constexpr uint32_t RgnDataHeaderSize = 32;

// RGNDATA of cbData bytes at `at`: a 32-byte header, then nCount rectangles.
Status ReadRegionData(const EmfRecord& record, RegionRecord& region, size_t at, uint32_t cbData) {
    // With no data, `empty` stays true and `rects` stays empty.
    if (cbData == 0)
        return Ok();
    auto data = TRY(Block(record, at, cbData));
    ByteReader reader(data, record.offset + at);
    TRY(reader.Skip(8)); // dwSize, iType
    uint32_t count = TRY(reader.ReadU32Le());
    TRY(reader.Seek(RgnDataHeaderSize));
    // Dividing avoids the overflow that count * 16 could have, and checking before the resize
    // keeps a false count from allocating. A 64-byte block leaves 32 bytes after the header, so at
    // most 2 rectangles pass.
    if (count > reader.Remaining() / 16)
        return Malformed(record, "more region rectangles than the record holds");
    region.rects.resize(count);
    for (auto& rect : region.rects)
        rect = TRY(ReadRectL(reader));
    // A header with zero rectangles also gets here, so `empty` false does not promise that `rects`
    // holds anything.
    region.empty = false;
    return Ok();
}

} // namespace

Result<RegionRecord> ParseRegion(const EmfRecord& record) {
    RegionRecord region;
    const auto type = EmfRecordType(record.type);
    if (type == EmfRecordType::ExtSelectClipRgn) { // cbRgnData, mode, data
        auto reader = FieldsAt(record, 8);
        uint32_t cbData = TRY(reader.ReadU32Le());
        region.mode = gdi::RegionMode(TRY(reader.ReadU32Le()));
        TRY(ReadRegionData(record, region, 16, cbData));
        return region;
    }
    // The 8-byte header and 16 bytes of bounds come first.
    auto reader = FieldsAt(record, 24); // after the bounds
    uint32_t cbData = TRY(reader.ReadU32Le());
    if (type == EmfRecordType::FillRgn || type == EmfRecordType::FrameRgn) // these carry a brush
        region.brushIndex = TRY(reader.ReadU32Le());
    if (type == EmfRecordType::FrameRgn)
        region.frameSize = TRY(ReadPointL(reader));
    // The data follows the last field read: at 28 for INVERTRGN and PAINTRGN, 32 for FILLRGN and
    // 40 for FRAMERGN.
    TRY(ReadRegionData(record, region, reader.Position(), cbData));
    return region;
}

} // namespace emf
