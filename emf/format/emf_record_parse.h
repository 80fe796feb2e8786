#pragma once

#include "emf/format/byte_reader.h"
#include "emf/format/emf_record_structs.h"
#include "emf/format/emf_record_walker.h"
#include "platform/result.h"

namespace emf {

// Bytes to plain records. Each function gets one record already sliced and
// checked against the minimum size of its type; it still checks every offset,
// size and count it reads against the record before using them.

platform::Result<NoFields> ParseNoFields(const EmfRecord& record);
// A comment: its data must fit the record, and EMF+ records carried in it
// must be framed soundly (they are not drawn: the EMF records are).
platform::Result<NoFields> ParseComment(const EmfRecord& record);
platform::Result<ValueRecord> ParseValue(const EmfRecord& record);
platform::Result<PointRecord> ParsePoint(const EmfRecord& record);
platform::Result<RectRecord> ParseRect(const EmfRecord& record);
platform::Result<RoundRectRecord> ParseRoundRect(const EmfRecord& record);
platform::Result<ArcRecord> ParseArc(const EmfRecord& record);
platform::Result<AngleArcRecord> ParseAngleArc(const EmfRecord& record);
platform::Result<PixelRecord> ParsePixel(const EmfRecord& record);
platform::Result<ScaleExtRecord> ParseScaleExt(const EmfRecord& record);
platform::Result<TransformRecord> ParseTransform(const EmfRecord& record);

// Point lists: Wide is true for 32-bit PointL, false for 16-bit PointS.
template <bool Wide> platform::Result<PolyRecord> ParsePoly(const EmfRecord& record);
template <bool Wide> platform::Result<PolyPolyRecord> ParsePolyPoly(const EmfRecord& record);
template <bool Wide> platform::Result<PolyDrawRecord> ParsePolyDraw(const EmfRecord& record);
platform::Result<GradientRecord> ParseGradientFill(const EmfRecord& record);

platform::Result<PenRecord> ParseCreatePen(const EmfRecord& record);
platform::Result<PenRecord> ParseExtCreatePen(const EmfRecord& record);
platform::Result<BrushRecord> ParseCreateBrush(const EmfRecord& record);
platform::Result<BrushRecord> ParsePatternBrush(const EmfRecord& record);
platform::Result<FontRecord> ParseFont(const EmfRecord& record);

platform::Result<TextRecord> ParseExtTextOut(const EmfRecord& record);
platform::Result<TextRecord> ParsePolyTextOut(const EmfRecord& record);
platform::Result<TextRecord> ParseSmallTextOut(const EmfRecord& record);

platform::Result<RegionRecord> ParseRegion(const EmfRecord& record);

platform::Result<BlitRecord>
ParseBitBlt(const EmfRecord& record); // BITBLT, STRETCHBLT, ALPHABLEND, TRANSPARENTBLT
platform::Result<BlitRecord> ParseMaskBlt(const EmfRecord& record);
platform::Result<BlitRecord> ParsePlgBlt(const EmfRecord& record);
platform::Result<BlitRecord> ParseStretchDiBits(const EmfRecord& record);
platform::Result<BlitRecord> ParseSetDiBitsToDevice(const EmfRecord& record);

// Helpers shared by the parse files.
namespace emf_parse {
ByteReader FieldsAt(const EmfRecord& record, size_t offset);
platform::Result<PointL> ReadPointL(ByteReader& reader);
platform::Result<XForm> ReadXForm(ByteReader& reader);
// The block [offset, offset + size) of the record, or an error when it is not
// wholly inside it.
platform::Result<std::span<const uint8_t>> Block(const EmfRecord& record, uint64_t offset, uint64_t size);
// The offset/size pairs that locate a DIB's header and bits in the record.
struct DibFields {
    uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
};
platform::Result<DibFields> ReadDibFields(ByteReader& reader);
platform::Result<DibRef> ReadDib(const EmfRecord& record, const DibFields& fields, uint32_t usage);
platform::ParseError Malformed(const EmfRecord& record, const char* what);
} // namespace emf_parse

} // namespace emf
