/*
 * Holds the record list as a macro that applies a given macro X to one row per type, so each user
 * picks the columns it needs. The enum here takes name and number, and EmfRecordFixedSize takes
 * name and size. The parse column is plain text until a user expands it, which is why this header
 * needs no declaration of the parse functions; emf_record_table.h includes them before it does. A
 * new type is one new row, with a number used by no other row and below the TableSize of
 * emf_record_table.cpp.
 */
#pragma once

#include <cstdint>

// The one list of EMF record types: name, type number, the fixed size of the
// record (the 8-byte type and size words included: the least a record of the
// type may hold) and the format layer's parse function (Unparsed for types
// that are known but not read). The enum, the name lookup, the sizes, the
// format layer's parse table and the player's handler table are made from it;
// the recorder writes the sizes from it too.
#define QRV_ENUMERATE_EMF_RECORDS(X)                                                                         \
    X(Header, 1, 88, ParseNoFields)                                                                          \
    X(PolyBezier, 2, 28, ParsePoly<true>)                                                                    \
    X(Polygon, 3, 28, ParsePoly<true>)                                                                       \
    X(Polyline, 4, 28, ParsePoly<true>)                                                                      \
    X(PolyBezierTo, 5, 28, ParsePoly<true>)                                                                  \
    X(PolylineTo, 6, 28, ParsePoly<true>)                                                                    \
    X(PolyPolyline, 7, 32, ParsePolyPoly<true>)                                                              \
    X(PolyPolygon, 8, 32, ParsePolyPoly<true>)                                                               \
    X(SetWindowExtEx, 9, 16, ParsePoint)                                                                     \
    X(SetWindowOrgEx, 10, 16, ParsePoint)                                                                    \
    X(SetViewportExtEx, 11, 16, ParsePoint)                                                                  \
    X(SetViewportOrgEx, 12, 16, ParsePoint)                                                                  \
    X(SetBrushOrgEx, 13, 16, ParsePoint)                                                                     \
    X(Eof, 14, 20, ParseNoFields)                                                                            \
    X(SetPixelV, 15, 20, ParsePixel)                                                                         \
    X(SetMapperFlags, 16, 12, ParseNoFields)                                                                 \
    X(SetMapMode, 17, 12, ParseValue)                                                                        \
    X(SetBkMode, 18, 12, ParseValue)                                                                         \
    X(SetPolyFillMode, 19, 12, ParseValue)                                                                   \
    X(SetRop2, 20, 12, ParseValue)                                                                           \
    X(SetStretchBltMode, 21, 12, ParseValue)                                                                 \
    X(SetTextAlign, 22, 12, ParseValue)                                                                      \
    X(SetColorAdjustment, 23, 8, ParseNoFields)                                                              \
    X(SetTextColor, 24, 12, ParseValue)                                                                      \
    X(SetBkColor, 25, 12, ParseValue)                                                                        \
    X(OffsetClipRgn, 26, 16, ParsePoint)                                                                     \
    X(MoveToEx, 27, 16, ParsePoint)                                                                          \
    X(SetMetaRgn, 28, 8, ParseNoFields)                                                                      \
    X(ExcludeClipRect, 29, 24, ParseRect)                                                                    \
    X(IntersectClipRect, 30, 24, ParseRect)                                                                  \
    X(ScaleViewportExtEx, 31, 24, ParseScaleExt)                                                             \
    X(ScaleWindowExtEx, 32, 24, ParseScaleExt)                                                               \
    X(SaveDC, 33, 8, ParseNoFields)                                                                          \
    X(RestoreDC, 34, 12, ParseValue)                                                                         \
    X(SetWorldTransform, 35, 32, ParseTransform)                                                             \
    X(ModifyWorldTransform, 36, 36, ParseTransform)                                                          \
    X(SelectObject, 37, 12, ParseValue)                                                                      \
    X(CreatePen, 38, 28, ParseCreatePen)                                                                     \
    X(CreateBrushIndirect, 39, 24, ParseCreateBrush)                                                         \
    X(DeleteObject, 40, 12, ParseValue)                                                                      \
    X(AngleArc, 41, 28, ParseAngleArc)                                                                       \
    X(Ellipse, 42, 24, ParseRect)                                                                            \
    X(Rectangle, 43, 24, ParseRect)                                                                          \
    X(RoundRect, 44, 32, ParseRoundRect)                                                                     \
    X(Arc, 45, 40, ParseArc)                                                                                 \
    X(Chord, 46, 40, ParseArc)                                                                               \
    X(Pie, 47, 40, ParseArc)                                                                                 \
    X(SelectPalette, 48, 12, ParseNoFields)                                                                  \
    X(CreatePalette, 49, 12, ParseNoFields)                                                                  \
    X(SetPaletteEntries, 50, 20, ParseNoFields)                                                              \
    X(ResizePalette, 51, 16, ParseNoFields)                                                                  \
    X(RealizePalette, 52, 8, ParseNoFields)                                                                  \
    X(ExtFloodFill, 53, 24, Unparsed)                                                                        \
    X(LineTo, 54, 16, ParsePoint)                                                                            \
    X(ArcTo, 55, 40, ParseArc)                                                                               \
    X(PolyDraw, 56, 28, ParsePolyDraw<true>)                                                                 \
    X(SetArcDirection, 57, 12, ParseValue)                                                                   \
    X(SetMiterLimit, 58, 12, ParseValue)                                                                     \
    X(BeginPath, 59, 8, ParseNoFields)                                                                       \
    X(EndPath, 60, 8, ParseNoFields)                                                                         \
    X(CloseFigure, 61, 8, ParseNoFields)                                                                     \
    X(FillPath, 62, 8, ParseNoFields)                                                                        \
    X(StrokeAndFillPath, 63, 8, ParseNoFields)                                                               \
    X(StrokePath, 64, 8, ParseNoFields)                                                                      \
    X(FlattenPath, 65, 8, ParseNoFields)                                                                     \
    X(WidenPath, 66, 8, ParseNoFields)                                                                       \
    X(SelectClipPath, 67, 12, ParseValue)                                                                    \
    X(AbortPath, 68, 8, ParseNoFields)                                                                       \
    X(Comment, 70, 12, ParseComment)                                                                         \
    X(FillRgn, 71, 32, ParseRegion)                                                                          \
    X(FrameRgn, 72, 40, ParseRegion)                                                                         \
    X(InvertRgn, 73, 28, ParseRegion)                                                                        \
    X(PaintRgn, 74, 28, ParseRegion)                                                                         \
    X(ExtSelectClipRgn, 75, 16, ParseRegion)                                                                 \
    X(BitBlt, 76, 100, ParseBitBlt)                                                                          \
    X(StretchBlt, 77, 108, ParseBitBlt)                                                                      \
    X(MaskBlt, 78, 128, ParseMaskBlt)                                                                        \
    X(PlgBlt, 79, 140, ParsePlgBlt)                                                                          \
    X(SetDIBitsToDevice, 80, 76, ParseSetDiBitsToDevice)                                                     \
    X(StretchDIBits, 81, 80, ParseStretchDiBits)                                                             \
    X(ExtCreateFontIndirectW, 82, 40, ParseFont)                                                             \
    X(ExtTextOutA, 83, 76, ParseExtTextOut)                                                                  \
    X(ExtTextOutW, 84, 76, ParseExtTextOut)                                                                  \
    X(PolyBezier16, 85, 28, ParsePoly<false>)                                                                \
    X(Polygon16, 86, 28, ParsePoly<false>)                                                                   \
    X(Polyline16, 87, 28, ParsePoly<false>)                                                                  \
    X(PolyBezierTo16, 88, 28, ParsePoly<false>)                                                              \
    X(PolylineTo16, 89, 28, ParsePoly<false>)                                                                \
    X(PolyPolyline16, 90, 32, ParsePolyPoly<false>)                                                          \
    X(PolyPolygon16, 91, 32, ParsePolyPoly<false>)                                                           \
    X(PolyDraw16, 92, 28, ParsePolyDraw<false>)                                                              \
    X(CreateMonoBrush, 93, 32, ParsePatternBrush)                                                            \
    X(CreateDIBPatternBrushPt, 94, 32, ParsePatternBrush)                                                    \
    X(ExtCreatePen, 95, 52, ParseExtCreatePen)                                                               \
    X(PolyTextOutA, 96, 40, ParsePolyTextOut)                                                                \
    X(PolyTextOutW, 97, 40, ParsePolyTextOut)                                                                \
    X(SetIcmMode, 98, 12, ParseNoFields)                                                                     \
    X(CreateColorSpace, 99, 12, ParseNoFields)                                                               \
    X(SetColorSpace, 100, 12, ParseNoFields)                                                                 \
    X(DeleteColorSpace, 101, 12, ParseNoFields)                                                              \
    X(GlsRecord, 102, 12, Unparsed)                                                                          \
    X(GlsBoundedRecord, 103, 28, Unparsed)                                                                   \
    X(PixelFormat, 104, 8, ParseNoFields)                                                                    \
    X(DrawEscape, 105, 8, ParseNoFields)                                                                     \
    X(ExtEscape, 106, 8, ParseNoFields)                                                                      \
    X(SmallTextOut, 108, 36, ParseSmallTextOut)                                                              \
    X(ForceUfiMapping, 109, 8, ParseNoFields)                                                                \
    X(NamedEscape, 110, 8, ParseNoFields)                                                                    \
    X(ColorCorrectPalette, 111, 8, ParseNoFields)                                                            \
    X(SetIcmProfileA, 112, 8, ParseNoFields)                                                                 \
    X(SetIcmProfileW, 113, 8, ParseNoFields)                                                                 \
    X(AlphaBlend, 114, 108, ParseBitBlt)                                                                     \
    X(SetLayout, 115, 12, ParseNoFields)                                                                     \
    X(TransparentBlt, 116, 108, ParseBitBlt)                                                                 \
    X(GradientFill, 118, 36, ParseGradientFill)                                                              \
    X(SetLinkedUfis, 119, 8, ParseNoFields)                                                                  \
    X(SetTextJustification, 120, 8, ParseNoFields)                                                           \
    X(ColorMatchToTargetW, 121, 8, ParseNoFields)                                                            \
    X(CreateColorSpaceW, 122, 12, ParseNoFields)

namespace emf {

// The numbers are the type words found in the records, so they must not change, while the order of
// the rows has no effect on them. The list has gaps: 69, 107 and 117 have no enumerator. Because
// the underlying type is fixed as uint32_t, a type word read from a record can be cast to the enum
// whatever its value. An unlisted number then equals no enumerator and falls through the switches
// and comparisons made on it, as in EmfRecordName and IsAnsi.
enum class EmfRecordType : uint32_t {
// Keeps the first two columns and drops the others: the row for Polygon16 becomes "Polygon16 =
// 86,". The comma after the last row is allowed in an enum. The name column is used as an
// identifier here and turned into a string by EmfRecordName, so renaming a row also changes the
// name that function returns.
#define QRV_EMF_ENUM_ENTRY(name, value, size, parse) name = value,
    // The helper macro is passed by name and expanded once per row. It is undefined right after,
    // so it does not reach files that include this header, while the list macro stays defined for
    // them. The enum alone would accept two rows with the same number; the switches over it would
    // not, since they would get two equal case labels.
    QRV_ENUMERATE_EMF_RECORDS(QRV_EMF_ENUM_ENTRY)
#undef QRV_EMF_ENUM_ENTRY
};

// The fixed size of a record of the type, 8 for a type outside the list.
constexpr uint32_t EmfRecordFixedSize(EmfRecordType type) {
    // The result is a lower bound, not the length of a given record: it covers the fixed fields,
    // and points, characters or region data come on top. FillRgn has 32 bytes: 8 for type and
    // size, 16 for the bounds, 4 for the data size and 4 for the brush index. FrameRgn adds an
    // 8-byte frame size and so has 40. Setting a size too low in the list would let a record
    // without all its fixed fields past the test in ParseEmfRecord; setting it too high would
    // refuse good short records.
    switch (type) {
// Takes the name and size columns: the row for ExtTextOutW becomes a case that returns 76, which
// is the 36 bytes before its text block plus the 40 of the block itself. Number and parse function
// are not used here.
#define QRV_EMF_SIZE_ENTRY(name, value, size, parse)                                                         \
    case EmfRecordType::name:                                                                                \
        return size;
        // The generated cases cover the listed types and there is no default label, so an unlisted
        // value leaves the switch and reaches the return below it.
        QRV_ENUMERATE_EMF_RECORDS(QRV_EMF_SIZE_ENTRY)
#undef QRV_EMF_SIZE_ENTRY
    }
    // The type and size words alone, the same least size that EmfRecordWalker::Next accepts.
    // Listed types without fields, such as SaveDC, give 8 as well, so this result does not tell
    // whether a type is in the list: the unlisted number 69 and SaveDC look alike. EmfRecordName
    // and FindEmfRecordEntry do tell, by returning nullptr.
    return 8;
}

// The record's name ("EXTTEXTOUTW" style is not kept; the enum name is), or
// nullptr for a type outside the list.
const char* EmfRecordName(uint32_t type);

} // namespace emf
