// The dispatch table: for each record type of the list, its minimum size and
// the parse and play functions of its family.
#include "emf/player/record_dispatch.h"

#include "emf/format/emf_record_parse.h"
#include "emf/format/emf_records.h"
#include "emf/player/play_handlers.h"

#include <array>

namespace {

using T = EmfRecordType;

// Binds a parser to a player: the parse-only entry checks the record, the
// play entry parses and hands the plain record to the handler.
template <auto Parse, auto Play> constexpr RecordHandler Bind(uint32_t minSize) {
    return {minSize,
            [](const EmfRecord& record) -> Status {
                auto parsed = Parse(record);
                return parsed ? Ok() : Status(parsed.releaseError());
            },
            [](EmfPlayback& pb, const EmfRecord& record) -> Status {
                auto parsed = Parse(record);
                if (!parsed)
                    return parsed.releaseError();
                return Play(pb, *parsed);
            }};
}

// Records that change nothing a picture shows (palettes, colour management,
// escapes, comments with EMF+ or private data): understood and passed over.
constexpr RecordHandler Ignored(uint32_t minSize = 8) {
    return Bind<ParseNoFields, PlayIgnored>(minSize);
}

template <auto Member> constexpr RecordHandler SetValue() {
    return Bind<ParseValue, PlaySetValue<Member>>(12);
}
template <auto Member> constexpr RecordHandler SetColor() {
    return Bind<ParseValue, PlaySetColor<Member>>(12);
}

struct Entry {
    T type;
    RecordHandler handler;
};

constexpr Entry Entries[] = {
    {T::Header, Ignored(88)},
    {T::Eof, Ignored(20)},
    {T::PolyBezier, Bind<ParsePoly<true>, PlayPoly<PolyShape::PolyBezier>>(28)},
    {T::Polygon, Bind<ParsePoly<true>, PlayPoly<PolyShape::Polygon>>(28)},
    {T::Polyline, Bind<ParsePoly<true>, PlayPoly<PolyShape::Polyline>>(28)},
    {T::PolyBezierTo, Bind<ParsePoly<true>, PlayPoly<PolyShape::PolyBezierTo>>(28)},
    {T::PolylineTo, Bind<ParsePoly<true>, PlayPoly<PolyShape::PolylineTo>>(28)},
    {T::PolyPolyline, Bind<ParsePolyPoly<true>, PlayPolyPoly<false>>(32)},
    {T::PolyPolygon, Bind<ParsePolyPoly<true>, PlayPolyPoly<true>>(32)},
    {T::PolyBezier16, Bind<ParsePoly<false>, PlayPoly<PolyShape::PolyBezier>>(28)},
    {T::Polygon16, Bind<ParsePoly<false>, PlayPoly<PolyShape::Polygon>>(28)},
    {T::Polyline16, Bind<ParsePoly<false>, PlayPoly<PolyShape::Polyline>>(28)},
    {T::PolyBezierTo16, Bind<ParsePoly<false>, PlayPoly<PolyShape::PolyBezierTo>>(28)},
    {T::PolylineTo16, Bind<ParsePoly<false>, PlayPoly<PolyShape::PolylineTo>>(28)},
    {T::PolyPolyline16, Bind<ParsePolyPoly<false>, PlayPolyPoly<false>>(32)},
    {T::PolyPolygon16, Bind<ParsePolyPoly<false>, PlayPolyPoly<true>>(32)},
    {T::PolyDraw, Bind<ParsePolyDraw<true>, PlayPolyDraw>(28)},
    {T::PolyDraw16, Bind<ParsePolyDraw<false>, PlayPolyDraw>(28)},
    {T::GradientFill, Bind<ParseGradientFill, PlayGradientFill>(36)},
    {T::SetWindowExtEx, Bind<ParsePoint, PlaySetWindowExt>(16)},
    {T::SetWindowOrgEx, Bind<ParsePoint, PlaySetWindowOrg>(16)},
    {T::SetViewportExtEx, Bind<ParsePoint, PlaySetViewportExt>(16)},
    {T::SetViewportOrgEx, Bind<ParsePoint, PlaySetViewportOrg>(16)},
    {T::SetBrushOrgEx, Bind<ParsePoint, PlaySetBrushOrg>(16)},
    {T::SetPixelV, Bind<ParsePixel, PlaySetPixel>(20)},
    {T::SetMapMode, Bind<ParseValue, PlaySetMapMode>(12)},
    {T::SetBkMode, SetValue<&DcState::bkMode>()},
    {T::SetPolyFillMode, SetValue<&DcState::polyFillMode>()},
    {T::SetRop2, SetValue<&DcState::rop2>()},
    {T::SetStretchBltMode, SetValue<&DcState::stretchMode>()},
    {T::SetTextAlign, SetValue<&DcState::textAlign>()},
    {T::SetArcDirection, SetValue<&DcState::arcDirection>()},
    {T::SetTextColor, SetColor<&DcState::textColor>()},
    {T::SetBkColor, SetColor<&DcState::bkColor>()},
    {T::SetMiterLimit, Bind<ParseValue, PlaySetMiterLimit>(12)},
    {T::OffsetClipRgn, Bind<ParsePoint, PlayOffsetClip>(16)},
    {T::MoveToEx, Bind<ParsePoint, PlayMoveTo>(16)},
    {T::SetMetaRgn, Bind<ParseNoFields, PlaySetMetaRegion>(8)},
    {T::ExcludeClipRect, Bind<ParseRect, PlayExcludeClipRect>(24)},
    {T::IntersectClipRect, Bind<ParseRect, PlayIntersectClipRect>(24)},
    {T::ScaleViewportExtEx, Bind<ParseScaleExt, PlayScaleViewportExt>(24)},
    {T::ScaleWindowExtEx, Bind<ParseScaleExt, PlayScaleWindowExt>(24)},
    {T::SaveDC, Bind<ParseNoFields, PlaySaveDC>(8)},
    {T::RestoreDC, Bind<ParseValue, PlayRestoreDC>(12)},
    {T::SetWorldTransform, Bind<ParseTransform, PlaySetWorldTransform>(32)},
    {T::ModifyWorldTransform, Bind<ParseTransform, PlayModifyWorldTransform>(36)},
    {T::SelectObject, Bind<ParseValue, PlaySelectObject>(12)},
    {T::DeleteObject, Bind<ParseValue, PlayDeleteObject>(12)},
    {T::CreatePen, Bind<ParseCreatePen, PlayCreatePen>(28)},
    {T::ExtCreatePen, Bind<ParseExtCreatePen, PlayCreatePen>(52)},
    {T::CreateBrushIndirect, Bind<ParseCreateBrush, PlayCreateBrush>(24)},
    {T::CreateDIBPatternBrushPt, Bind<ParsePatternBrush, PlayCreateBrush>(32)},
    {T::CreateMonoBrush, Bind<ParsePatternBrush, PlayCreateBrush>(32)},
    {T::ExtCreateFontIndirectW, Bind<ParseFont, PlayCreateFont>(40)},
    {T::AngleArc, Bind<ParseAngleArc, PlayAngleArc>(28)},
    {T::Ellipse, Bind<ParseRect, PlayBox<BoxShape::Ellipse>>(24)},
    {T::Rectangle, Bind<ParseRect, PlayBox<BoxShape::Rectangle>>(24)},
    {T::RoundRect, Bind<ParseRoundRect, PlayRoundRect>(32)},
    {T::Arc, Bind<ParseArc, PlayArc<ArcShape::Arc>>(40)},
    {T::Chord, Bind<ParseArc, PlayArc<ArcShape::Chord>>(40)},
    {T::Pie, Bind<ParseArc, PlayArc<ArcShape::Pie>>(40)},
    {T::ArcTo, Bind<ParseArc, PlayArc<ArcShape::ArcTo>>(40)},
    {T::LineTo, Bind<ParsePoint, PlayLineTo>(16)},
    {T::BeginPath, Bind<ParseNoFields, PlayBeginPath>(8)},
    {T::EndPath, Bind<ParseNoFields, PlayEndPath>(8)},
    {T::CloseFigure, Bind<ParseNoFields, PlayCloseFigure>(8)},
    {T::FillPath, Bind<ParseNoFields, PlayPathDraw<PathUse::Fill>>(8)},
    {T::StrokeAndFillPath, Bind<ParseNoFields, PlayPathDraw<PathUse::StrokeAndFill>>(8)},
    {T::StrokePath, Bind<ParseNoFields, PlayPathDraw<PathUse::Stroke>>(8)},
    {T::FlattenPath, Bind<ParseNoFields, PlayFlattenPath>(8)},
    {T::WidenPath, Bind<ParseNoFields, PlayWidenPath>(8)},
    {T::SelectClipPath, Bind<ParseValue, PlaySelectClipPath>(12)},
    {T::AbortPath, Bind<ParseNoFields, PlayAbortPath>(8)},
    {T::FillRgn, Bind<ParseRegion, PlayRegion<RegionUse::Fill>>(32)},
    {T::FrameRgn, Bind<ParseRegion, PlayRegion<RegionUse::Frame>>(40)},
    {T::InvertRgn, Bind<ParseRegion, PlayRegion<RegionUse::Invert>>(28)},
    {T::PaintRgn, Bind<ParseRegion, PlayRegion<RegionUse::Paint>>(28)},
    {T::ExtSelectClipRgn, Bind<ParseRegion, PlaySelectClipRegion>(16)},
    {T::BitBlt, Bind<ParseBitBlt, PlayBlit<BlitKind::Raster>>(100)},
    {T::StretchBlt, Bind<ParseBitBlt, PlayBlit<BlitKind::Raster>>(108)},
    {T::MaskBlt, Bind<ParseMaskBlt, PlayBlit<BlitKind::Mask>>(128)},
    {T::PlgBlt, Bind<ParsePlgBlt, PlayBlit<BlitKind::Parallelogram>>(140)},
    {T::SetDIBitsToDevice, Bind<ParseSetDiBitsToDevice, PlayBlit<BlitKind::Raster>>(76)},
    {T::StretchDIBits, Bind<ParseStretchDiBits, PlayBlit<BlitKind::Raster>>(80)},
    {T::AlphaBlend, Bind<ParseBitBlt, PlayBlit<BlitKind::Alpha>>(108)},
    {T::TransparentBlt, Bind<ParseBitBlt, PlayBlit<BlitKind::Transparent>>(108)},
    {T::ExtTextOutA, Bind<ParseExtTextOut, PlayText>(76)},
    {T::ExtTextOutW, Bind<ParseExtTextOut, PlayText>(76)},
    {T::PolyTextOutA, Bind<ParsePolyTextOut, PlayText>(40)},
    {T::PolyTextOutW, Bind<ParsePolyTextOut, PlayText>(40)},
    {T::SmallTextOut, Bind<ParseSmallTextOut, PlayText>(36)},
    {T::Comment, Bind<ParseComment, PlayIgnored>(12)},
    {T::SetMapperFlags, Ignored(12)},
    {T::SetColorAdjustment, Ignored()},
    {T::SelectPalette, Ignored(12)},
    {T::CreatePalette, Ignored(12)},
    {T::SetPaletteEntries, Ignored(20)},
    {T::ResizePalette, Ignored(16)},
    {T::RealizePalette, Ignored()},
    {T::SetIcmMode, Ignored(12)},
    {T::CreateColorSpace, Ignored(12)},
    {T::SetColorSpace, Ignored(12)},
    {T::DeleteColorSpace, Ignored(12)},
    {T::CreateColorSpaceW, Ignored(12)},
    {T::ColorCorrectPalette, Ignored()},
    {T::SetIcmProfileA, Ignored()},
    {T::SetIcmProfileW, Ignored()},
    {T::ColorMatchToTargetW, Ignored()},
    {T::PixelFormat, Ignored()},
    {T::DrawEscape, Ignored()},
    {T::ExtEscape, Ignored()},
    {T::NamedEscape, Ignored()},
    {T::ForceUfiMapping, Ignored()},
    {T::SetLinkedUfis, Ignored()},
    {T::SetTextJustification, Ignored()},
    {T::SetLayout, Ignored(12)},
};

constexpr RecordHandler HandlerFor(T type) {
    for (const Entry& entry : Entries)
        if (entry.type == type)
            return entry.handler;
    return RecordHandler{}; // in the list but not drawn: skipped as unsupported
}

constexpr uint32_t TableSize = 128;

// Indexed by record type, generated from the record list.
constexpr std::array<std::pair<bool, RecordHandler>, TableSize> MakeTable() {
    std::array<std::pair<bool, RecordHandler>, TableSize> table{};
#define QRV_PLAYER_TABLE_ENTRY(name, value) table[value] = {true, HandlerFor(T::name)};
    QRV_ENUMERATE_EMF_RECORDS(QRV_PLAYER_TABLE_ENTRY)
#undef QRV_PLAYER_TABLE_ENTRY
    return table;
}

constexpr auto Table = MakeTable();

} // namespace

const RecordHandler* FindRecordHandler(uint32_t type) {
    if (type >= TableSize || !Table[type].first)
        return nullptr;
    return &Table[type].second;
}
