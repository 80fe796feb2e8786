#pragma once

#include "emf/format/byte_reader.h"
#include "emf/format/emf_record_structs.h"
#include "emf/format/emf_record_walker.h"
#include "platform/result.h"

// Bytes to plain records. Each function gets one record already sliced and
// checked against the minimum size of its type; it still checks every offset,
// size and count it reads against the record before using them.

Result<NoFields> ParseNoFields(const EmfRecord& record);
// A comment: its data must fit the record, and EMF+ records carried in it
// must be framed soundly (they are not drawn: the EMF records are).
Result<NoFields> ParseComment(const EmfRecord& record);
Result<ValueRecord> ParseValue(const EmfRecord& record);
Result<PointRecord> ParsePoint(const EmfRecord& record);
Result<RectRecord> ParseRect(const EmfRecord& record);
Result<RoundRectRecord> ParseRoundRect(const EmfRecord& record);
Result<ArcRecord> ParseArc(const EmfRecord& record);
Result<AngleArcRecord> ParseAngleArc(const EmfRecord& record);
Result<PixelRecord> ParsePixel(const EmfRecord& record);
Result<ScaleExtRecord> ParseScaleExt(const EmfRecord& record);
Result<TransformRecord> ParseTransform(const EmfRecord& record);

// Point lists: Wide is true for 32-bit PointL, false for 16-bit PointS.
template <bool Wide> Result<PolyRecord> ParsePoly(const EmfRecord& record);
template <bool Wide> Result<PolyPolyRecord> ParsePolyPoly(const EmfRecord& record);
template <bool Wide> Result<PolyDrawRecord> ParsePolyDraw(const EmfRecord& record);
Result<GradientRecord> ParseGradientFill(const EmfRecord& record);

Result<PenRecord> ParseCreatePen(const EmfRecord& record);
Result<PenRecord> ParseExtCreatePen(const EmfRecord& record);
Result<BrushRecord> ParseCreateBrush(const EmfRecord& record);
Result<BrushRecord> ParsePatternBrush(const EmfRecord& record);
Result<FontRecord> ParseFont(const EmfRecord& record);

Result<TextRecord> ParseExtTextOut(const EmfRecord& record);
Result<TextRecord> ParsePolyTextOut(const EmfRecord& record);
Result<TextRecord> ParseSmallTextOut(const EmfRecord& record);

Result<RegionRecord> ParseRegion(const EmfRecord& record);

Result<BlitRecord> ParseBitBlt(const EmfRecord& record); // BITBLT, STRETCHBLT, ALPHABLEND, TRANSPARENTBLT
Result<BlitRecord> ParseMaskBlt(const EmfRecord& record);
Result<BlitRecord> ParsePlgBlt(const EmfRecord& record);
Result<BlitRecord> ParseStretchDiBits(const EmfRecord& record);
Result<BlitRecord> ParseSetDiBitsToDevice(const EmfRecord& record);

// Helpers shared by the parse files.
namespace emf_parse {
ByteReader FieldsAt(const EmfRecord& record, size_t offset);
Result<PointL> ReadPointL(ByteReader& reader);
Result<XForm> ReadXForm(ByteReader& reader);
// The block [offset, offset + size) of the record, or an error when it is not
// wholly inside it.
Result<std::span<const uint8_t>> Block(const EmfRecord& record, uint64_t offset, uint64_t size);
// The offset/size pairs that locate a DIB's header and bits in the record.
struct DibFields {
    uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
};
Result<DibFields> ReadDibFields(ByteReader& reader);
Result<DibRef> ReadDib(const EmfRecord& record, const DibFields& fields, uint32_t usage);
ParseError Malformed(const EmfRecord& record, const char* what);
} // namespace emf_parse
