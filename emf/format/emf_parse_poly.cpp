// Point lists of the polyline, polygon, Bézier and POLYDRAW records, in their
// 16-bit (PointS) and 32-bit (PointL) forms, and the vertices of GRADIENTFILL.
#include "emf/format/byte_reader.h"
#include "emf/format/emf_record_parse.h"

using namespace platform;

namespace emf {

using namespace emf_parse;

namespace {

// Bytes one point takes in the record: two 32-bit or two 16-bit coordinates.
template <bool Wide> constexpr size_t PointSize = Wide ? 8 : 4;

// Reads count points, after checking that the record holds them all.
template <bool Wide>
Result<std::vector<PointL>> ReadPoints(const EmfRecord& record, ByteReader& reader, uint64_t count) {
    // Dividing what is left avoids overflow in the test, and testing first keeps a huge count from
    // sizing the vector. With 20 bytes left, wide points allow 20 / 8 = 2, so a count of 3 is
    // refused.
    if (count > reader.Remaining() / PointSize<Wide>)
        return Malformed(record, "more points than the record holds");
    std::vector<PointL> points(count);
    for (auto& point : points) {
        if constexpr (Wide) {
            point = TRY(ReadPointL(reader));
        } else {
            // Signed reads keep negative coordinates negative when widened to the 32-bit fields.
            point.x = TRY(reader.ReadI16Le());
            point.y = TRY(reader.ReadI16Le());
        }
    }
    return points;
}

} // namespace

template <bool Wide> Result<PolyRecord> ParsePoly(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24); // after the bounds
    uint32_t count = TRY(reader.ReadU32Le());
    return PolyRecord{TRY(ReadPoints<Wide>(record, reader, count))};
}

template <bool Wide> Result<PolyPolyRecord> ParsePolyPoly(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    uint32_t polygons = TRY(reader.ReadU32Le());
    uint32_t total = TRY(reader.ReadU32Le());
    // Each polygon has a 4-byte size here, so this bounds the resize below.
    if (polygons > reader.Remaining() / 4)
        return Malformed(record, "more polygons than the record holds");
    PolyPolyRecord out;
    out.counts.resize(polygons);
    // The sum is 64-bit because a 32-bit one could wrap: sizes 4294967295 and 2 would add up to 1
    // and match a total of 1.
    uint64_t sum = 0;
    for (auto& count : out.counts) {
        count = TRY(reader.ReadU32Le());
        sum += count;
    }
    // Past this test the counts split the point list exactly, so walking the points by them ends
    // at the last point.
    if (sum != total)
        return Malformed(record, "polygon sizes do not add up to the point count");
    out.points = TRY(ReadPoints<Wide>(record, reader, total));
    return out;
}

template <bool Wide> Result<PolyDrawRecord> ParsePolyDraw(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    uint32_t count = TRY(reader.ReadU32Le());
    // A point also needs one type byte, which ReadPoints does not count. In the 16-bit form that
    // makes 5 bytes each, so 24 bytes left hold 4 points.
    if (count > reader.Remaining() / (PointSize<Wide> + 1))
        return Malformed(record, "more points than the record holds");
    PolyDrawRecord out;
    out.points = TRY(ReadPoints<Wide>(record, reader, count));
    // The type bytes follow the whole point list, one per point, so both vectors end up the same
    // length. Their values are not checked here.
    auto types = TRY(reader.ReadBytes(count));
    out.types.assign(types.begin(), types.end());
    return out;
}

// The header only declares these templates, so both widths are instantiated here for other files
// to link against.
template Result<PolyRecord> ParsePoly<true>(const EmfRecord&);
template Result<PolyRecord> ParsePoly<false>(const EmfRecord&);
template Result<PolyPolyRecord> ParsePolyPoly<true>(const EmfRecord&);
template Result<PolyPolyRecord> ParsePolyPoly<false>(const EmfRecord&);
template Result<PolyDrawRecord> ParsePolyDraw<true>(const EmfRecord&);
template Result<PolyDrawRecord> ParsePolyDraw<false>(const EmfRecord&);

Result<GradientRecord> ParseGradientFill(const EmfRecord& record) {
    auto reader = FieldsAt(record, 24);
    uint32_t vertexCount = TRY(reader.ReadU32Le());
    uint32_t shapeCount = TRY(reader.ReadU32Le());
    uint32_t mode = TRY(reader.ReadU32Le());
    // Tested before the cast, so the enum holds only 0, 1 or 2.
    if (mode > GradientRecord::Triangle)
        return Malformed(record, "unknown gradient mode");
    GradientRecord out;
    out.mode = GradientRecord::Mode(mode);
    const uint64_t perShape = out.mode == GradientRecord::Triangle ? 3 : 2;
    // A vertex takes 16 bytes (8 for the point, 4 channels of 2) and an index 4. Four vertices and
    // two triangles need 64 + 24 = 88 bytes. The 64-bit sum cannot wrap, and it bounds both
    // resizes below.
    if (uint64_t(vertexCount) * 16 + uint64_t(shapeCount) * perShape * 4 > reader.Remaining())
        return Malformed(record, "more gradient vertices than the record holds");
    out.vertices.resize(vertexCount);
    for (auto& vertex : out.vertices) {
        vertex.point = TRY(ReadPointL(reader));
        vertex.red = TRY(reader.ReadU16Le());
        vertex.green = TRY(reader.ReadU16Le());
        vertex.blue = TRY(reader.ReadU16Le());
        // Must still be read, or the next vertex would start 2 bytes early.
        TRY(reader.ReadU16Le()); // alpha: GRADIENTFILL paints opaque
    }
    out.indexes.resize(shapeCount * perShape);
    for (auto& index : out.indexes) {
        index = TRY(reader.ReadU32Le());
        // With no vertices, any index fails here.
        if (index >= vertexCount)
            return Malformed(record, "gradient vertex index out of range");
    }
    return out;
}

} // namespace emf
