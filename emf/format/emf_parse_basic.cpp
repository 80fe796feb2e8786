// Fixed-layout records: modes, points, rectangles, transforms, and the
// helpers every parse file uses.
#include "emf/format/byte_reader.h"
#include "emf/format/emf_record_parse.h"

using namespace platform;

namespace emf {

namespace emf_parse {

// The reader covers the whole record, so offsets count from its type field, and 8 is the first
// byte after type and size. Passing record.offset as the base makes errors point into the file.
ByteReader FieldsAt(const EmfRecord& record, size_t offset) {
    ByteReader reader(record.data, record.offset);
    (void)reader.Seek(offset); // callers read through the reader, which fails when past the end
    return reader;
}

Result<PointL> ReadPointL(ByteReader& reader) {
    PointL point;
    point.x = TRY(reader.ReadI32Le());
    point.y = TRY(reader.ReadI32Le());
    return point;
}

Result<XForm> ReadXForm(ByteReader& reader) {
    XForm form;
    // The list order is the storage order: the four matrix terms, then the translation.
    for (float* field : {&form.m11, &form.m12, &form.m21, &form.m22, &form.dx, &form.dy})
        *field = TRY(reader.ReadF32Le());
    return form;
}

// Returns a view into the record, not a copy. Testing the offset first keeps the subtraction from
// wrapping: in a 100-byte record, offset 90 with size 20 fails as only 10 bytes remain. An empty
// block at the very end is accepted.
Result<std::span<const uint8_t>> Block(const EmfRecord& record, uint64_t offset, uint64_t size) {
    if (offset > record.data.size() || size > record.data.size() - offset)
        return MakeError(ErrorKind::Malformed, "block outside its record", record.offset + offset,
                         record.type);
    return record.data.subspan(offset, size);
}

Result<DibFields> ReadDibFields(ByteReader& reader) {
    DibFields fields;
    for (uint32_t* field : {&fields.offBmi, &fields.cbBmi, &fields.offBits, &fields.cbBits})
        *field = TRY(reader.ReadU32Le());
    return fields;
}

Result<DibRef> ReadDib(const EmfRecord& record, const DibFields& fields, uint32_t usage) {
    DibRef dib;
    dib.usage = usage;
    // A header size of 0 means the record has no bitmap. That is not an error: the result has only
    // its usage set, and the other fields are not looked at.
    if (fields.cbBmi == 0)
        return dib;
    dib.bmi = TRY(Block(record, fields.offBmi, fields.cbBmi));
    dib.bits = TRY(Block(record, fields.offBits, fields.cbBits));
    return dib;
}

// Reports the start of the record rather than the field at fault, along with the record type.
ParseError Malformed(const EmfRecord& record, const char* what) {
    return MakeError(ErrorKind::Malformed, what, record.offset, record.type);
}

} // namespace emf_parse

using namespace emf_parse;

Result<NoFields> ParseNoFields(const EmfRecord&) {
    return NoFields{};
}

// Checks only the framing of EMF+ records inside a comment and keeps none of their content.
// Comments of other kinds pass once their data is known to fit the record.
Result<NoFields> ParseComment(const EmfRecord& record) {
    constexpr uint32_t EmfPlusSignature = 0x2B464D45; // "EMF+"
    auto reader = FieldsAt(record, 8);
    uint32_t dataSize = TRY(reader.ReadU32Le());
    auto data = TRY(reader.ReadBytes(dataSize));
    // The comment data starts 12 bytes into the record, after type, size and data length; the base
    // keeps error offsets in step.
    ByteReader comment(data, record.offset + 12);
    // The length test comes first so that a comment too short for a signature is accepted instead
    // of failing the read.
    if (data.size() < 4 || TRY(comment.ReadU32Le()) != EmfPlusSignature)
        return NoFields{};
    while (comment.Remaining() > 0) {
        TRY(comment.Skip(4)); // type and flags
        uint32_t size = TRY(comment.ReadU32Le());
        uint32_t payload = TRY(comment.ReadU32Le());
        // The size includes the 12-byte header, so it must be at least 12 before the subtractions,
        // which would otherwise wrap. A size of 20 with a payload of 6 means 8 more bytes, 2 of
        // them beyond the payload.
        if (size < 12 || size % 4 != 0 || size - 12 > comment.Remaining() || payload > size - 12)
            return Malformed(record, "bad EMF+ record in a comment");
        // Skips by size, not payload, to land on the next header. Each pass uses at least 12
        // bytes, so the loop ends.
        TRY(comment.Skip(size - 12));
    }
    return NoFields{};
}

Result<ValueRecord> ParseValue(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    return ValueRecord{TRY(reader.ReadU32Le())};
}

Result<PointRecord> ParsePoint(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    return PointRecord{TRY(ReadPointL(reader))};
}

Result<RectRecord> ParseRect(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    return RectRecord{TRY(ReadRectL(reader))};
}

Result<RoundRectRecord> ParseRoundRect(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    RoundRectRecord out;
    out.rect = TRY(ReadRectL(reader));
    out.corner = TRY(ReadPointL(reader));
    return out;
}

Result<ArcRecord> ParseArc(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    ArcRecord out;
    out.box = TRY(ReadRectL(reader));
    out.start = TRY(ReadPointL(reader));
    out.end = TRY(ReadPointL(reader));
    return out;
}

// The angles are stored as floats, unlike the integer centre and radius before them.
Result<AngleArcRecord> ParseAngleArc(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    AngleArcRecord out;
    out.center = TRY(ReadPointL(reader));
    out.radius = TRY(reader.ReadU32Le());
    out.startAngle = TRY(reader.ReadF32Le());
    out.sweepAngle = TRY(reader.ReadF32Le());
    return out;
}

Result<PixelRecord> ParsePixel(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    PixelRecord out;
    out.point = TRY(ReadPointL(reader));
    out.color = TRY(reader.ReadU32Le());
    return out;
}

// Each numerator comes before its denominator, x before y. Values are passed on as read, so a
// denominator of 0 reaches the caller.
Result<ScaleExtRecord> ParseScaleExt(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    ScaleExtRecord out;
    out.xNum = TRY(reader.ReadI32Le());
    out.xDenom = TRY(reader.ReadI32Le());
    out.yNum = TRY(reader.ReadI32Le());
    out.yDenom = TRY(reader.ReadI32Le());
    return out;
}

Result<TransformRecord> ParseTransform(const EmfRecord& record) {
    auto reader = FieldsAt(record, 8);
    TransformRecord out;
    out.xform = TRY(ReadXForm(reader));
    // The matrix ends at byte 32. Only a record with four more bytes holds a mode; otherwise
    // out.mode keeps its initial value.
    if (reader.Remaining() >= 4)
        out.mode = gdi::WorldTransformMode(TRY(reader.ReadU32Le()));
    return out;
}

} // namespace emf
