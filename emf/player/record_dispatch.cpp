// The dispatch table: for each record type of the list that is drawn, the
// play function of its family, bound to the type's parse function from the
// list.
#include "emf/player/record_dispatch.h"

#include "emf/format/emf_record_table.h"
#include "emf/player/play_handlers.h"

#include <array>

using namespace platform;

namespace emf {

namespace {

using T = EmfRecordType;

// Entries are found by their type, so their order in the list below carries no meaning.
struct Entry {
    T type;
    RecordHandler::PlayFn play;
};

// Parses the record with its type's parser and hands the plain record to Play.
template <T Type, auto Play> constexpr Entry On() {
    // The lambda captures nothing, as Type and Play are template arguments. That lets it convert
    // to a plain function pointer and lets the whole list be a constant.
    return {Type,
            [](EmfPlayback& pb, const EmfRecord& record) -> Status {
                // The parser is picked at compile time from the record type. This is where 16-bit
                // and 32-bit variants part: Polygon and Polygon16 have their own parsers, yet both
                // results go to the same PlayPoly instance, so a play function need not know which
                // form the file used.
                auto parsed = EmfRecordParser<Type>::Parse(record);
                // A parse error is returned before Play runs, so a record that cannot be read
                // leaves the playback state as it was. This holds for the types bound to
                // PlayIgnored too: they are still parsed, and a failure there is reported like any
                // other.
                if (!parsed)
                    return parsed.ReleaseError();
                // The parsed record is a local that dies when this call returns. A play function
                // that wants to keep anything from it must copy it, not hold a reference.
                return Play(pb, *parsed);
            }};
}

// Records that change nothing a picture shows (palettes, colour management,
// escapes, comments with EMF+ or private data) are bound to PlayIgnored:
// understood and passed over.
constexpr Entry Entries[] = {
    On<T::Header, PlayIgnored>(),
    On<T::Eof, PlayIgnored>(),
    On<T::PolyBezier, PlayPoly<PolyShape::PolyBezier>>(),
    On<T::Polygon, PlayPoly<PolyShape::Polygon>>(),
    On<T::Polyline, PlayPoly<PolyShape::Polyline>>(),
    On<T::PolyBezierTo, PlayPoly<PolyShape::PolyBezierTo>>(),
    On<T::PolylineTo, PlayPoly<PolyShape::PolylineTo>>(),
    On<T::PolyPolyline, PlayPolyPoly<false>>(),
    On<T::PolyPolygon, PlayPolyPoly<true>>(),
    On<T::PolyBezier16, PlayPoly<PolyShape::PolyBezier>>(),
    On<T::Polygon16, PlayPoly<PolyShape::Polygon>>(),
    On<T::Polyline16, PlayPoly<PolyShape::Polyline>>(),
    On<T::PolyBezierTo16, PlayPoly<PolyShape::PolyBezierTo>>(),
    On<T::PolylineTo16, PlayPoly<PolyShape::PolylineTo>>(),
    On<T::PolyPolyline16, PlayPolyPoly<false>>(),
    On<T::PolyPolygon16, PlayPolyPoly<true>>(),
    On<T::PolyDraw, PlayPolyDraw>(),
    On<T::PolyDraw16, PlayPolyDraw>(),
    On<T::GradientFill, PlayGradientFill>(),
    On<T::SetWindowExtEx, PlaySetWindowExt>(),
    On<T::SetWindowOrgEx, PlaySetWindowOrg>(),
    On<T::SetViewportExtEx, PlaySetViewportExt>(),
    On<T::SetViewportOrgEx, PlaySetViewportOrg>(),
    On<T::SetBrushOrgEx, PlaySetBrushOrg>(),
    On<T::SetPixelV, PlaySetPixel>(),
    On<T::SetMapMode, PlaySetMapMode>(),
    On<T::SetBkMode, PlaySetValue<&DcState::bkMode>>(),
    On<T::SetPolyFillMode, PlaySetValue<&DcState::polyFillMode>>(),
    On<T::SetRop2, PlaySetValue<&DcState::rop2>>(),
    On<T::SetStretchBltMode, PlaySetValue<&DcState::stretchMode>>(),
    On<T::SetTextAlign, PlaySetValue<&DcState::textAlign>>(),
    On<T::SetArcDirection, PlaySetValue<&DcState::arcDirection>>(),
    On<T::SetTextColor, PlaySetColor<&DcState::textColor>>(),
    On<T::SetBkColor, PlaySetColor<&DcState::bkColor>>(),
    On<T::SetMiterLimit, PlaySetMiterLimit>(),
    On<T::OffsetClipRgn, PlayOffsetClip>(),
    On<T::MoveToEx, PlayMoveTo>(),
    On<T::SetMetaRgn, PlaySetMetaRegion>(),
    On<T::ExcludeClipRect, PlayExcludeClipRect>(),
    On<T::IntersectClipRect, PlayIntersectClipRect>(),
    On<T::ScaleViewportExtEx, PlayScaleViewportExt>(),
    On<T::ScaleWindowExtEx, PlayScaleWindowExt>(),
    On<T::SaveDC, PlaySaveDC>(),
    On<T::RestoreDC, PlayRestoreDC>(),
    On<T::SetWorldTransform, PlaySetWorldTransform>(),
    On<T::ModifyWorldTransform, PlayModifyWorldTransform>(),
    On<T::SelectObject, PlaySelectObject>(),
    On<T::DeleteObject, PlayDeleteObject>(),
    On<T::CreatePen, PlayCreatePen>(),
    On<T::ExtCreatePen, PlayCreatePen>(),
    On<T::CreateBrushIndirect, PlayCreateBrush>(),
    On<T::CreateDIBPatternBrushPt, PlayCreateBrush>(),
    On<T::CreateMonoBrush, PlayCreateBrush>(),
    On<T::ExtCreateFontIndirectW, PlayCreateFont>(),
    On<T::AngleArc, PlayAngleArc>(),
    On<T::Ellipse, PlayBox<BoxShape::Ellipse>>(),
    On<T::Rectangle, PlayBox<BoxShape::Rectangle>>(),
    On<T::RoundRect, PlayRoundRect>(),
    On<T::Arc, PlayArc<ArcShape::Arc>>(),
    On<T::Chord, PlayArc<ArcShape::Chord>>(),
    On<T::Pie, PlayArc<ArcShape::Pie>>(),
    On<T::ArcTo, PlayArc<ArcShape::ArcTo>>(),
    On<T::LineTo, PlayLineTo>(),
    On<T::BeginPath, PlayBeginPath>(),
    On<T::EndPath, PlayEndPath>(),
    On<T::CloseFigure, PlayCloseFigure>(),
    On<T::FillPath, PlayPathDraw<PathUse::Fill>>(),
    On<T::StrokeAndFillPath, PlayPathDraw<PathUse::StrokeAndFill>>(),
    On<T::StrokePath, PlayPathDraw<PathUse::Stroke>>(),
    On<T::FlattenPath, PlayFlattenPath>(),
    On<T::WidenPath, PlayWidenPath>(),
    On<T::SelectClipPath, PlaySelectClipPath>(),
    On<T::AbortPath, PlayAbortPath>(),
    On<T::FillRgn, PlayRegion<RegionUse::Fill>>(),
    On<T::FrameRgn, PlayRegion<RegionUse::Frame>>(),
    On<T::InvertRgn, PlayRegion<RegionUse::Invert>>(),
    On<T::PaintRgn, PlayRegion<RegionUse::Paint>>(),
    On<T::ExtSelectClipRgn, PlaySelectClipRegion>(),
    On<T::BitBlt, PlayBlit<BlitKind::Raster>>(),
    On<T::StretchBlt, PlayBlit<BlitKind::Raster>>(),
    On<T::MaskBlt, PlayBlit<BlitKind::Mask>>(),
    On<T::PlgBlt, PlayBlit<BlitKind::Parallelogram>>(),
    On<T::SetDIBitsToDevice, PlayBlit<BlitKind::Raster>>(),
    On<T::StretchDIBits, PlayBlit<BlitKind::Raster>>(),
    On<T::AlphaBlend, PlayBlit<BlitKind::Alpha>>(),
    On<T::TransparentBlt, PlayBlit<BlitKind::Transparent>>(),
    On<T::ExtTextOutA, PlayText>(),
    On<T::ExtTextOutW, PlayText>(),
    On<T::PolyTextOutA, PlayText>(),
    On<T::PolyTextOutW, PlayText>(),
    On<T::SmallTextOut, PlayText>(),
    On<T::Comment, PlayIgnored>(),
    On<T::SetMapperFlags, PlayIgnored>(),
    On<T::SetColorAdjustment, PlayIgnored>(),
    On<T::SelectPalette, PlayIgnored>(),
    On<T::CreatePalette, PlayIgnored>(),
    On<T::SetPaletteEntries, PlayIgnored>(),
    On<T::ResizePalette, PlayIgnored>(),
    On<T::RealizePalette, PlayIgnored>(),
    On<T::SetIcmMode, PlayIgnored>(),
    On<T::CreateColorSpace, PlayIgnored>(),
    On<T::SetColorSpace, PlayIgnored>(),
    On<T::DeleteColorSpace, PlayIgnored>(),
    On<T::CreateColorSpaceW, PlayIgnored>(),
    On<T::ColorCorrectPalette, PlayIgnored>(),
    On<T::SetIcmProfileA, PlayIgnored>(),
    On<T::SetIcmProfileW, PlayIgnored>(),
    On<T::ColorMatchToTargetW, PlayIgnored>(),
    On<T::PixelFormat, PlayIgnored>(),
    On<T::DrawEscape, PlayIgnored>(),
    On<T::ExtEscape, PlayIgnored>(),
    On<T::NamedEscape, PlayIgnored>(),
    On<T::ForceUfiMapping, PlayIgnored>(),
    On<T::SetLinkedUfis, PlayIgnored>(),
    On<T::SetTextJustification, PlayIgnored>(),
    On<T::SetLayout, PlayIgnored>(),
};

// A linear search is enough, because it is run only while the table is being built at compile
// time. If a type were bound twice, the first entry would win.
constexpr RecordHandler::PlayFn PlayFor(T type) {
    for (const Entry& entry : Entries)
        if (entry.type == type)
            return entry.play;
    return nullptr; // in the list but not drawn: skipped as unsupported
}

// Has to be larger than the highest record value in the list. A value of 128 or more would index
// past the array, which constant evaluation rejects, so a list that outgrows the table stops the
// build.
constexpr uint32_t TableSize = 128;

// Indexed by record type, generated from the record list.
constexpr std::array<std::pair<bool, RecordHandler>, TableSize> MakeTable() {
    // The braces clear each slot to false with no handler, so numbers that the record list does
    // not use remain recognisable as gaps.
    std::array<std::pair<bool, RecordHandler>, TableSize> table{};
// Expanded once for each row of the record list; only the name and value are used here. A slot
// ends in one of three states: false for a number not in the list, true with a null play function
// for a listed type without an entry above, and true with a play function for a type that is
// handled.
#define QRV_PLAYER_TABLE_ENTRY(name, value, size, parse)                                                     \
    table[value] = {true, {EmfRecordFixedSize(T::name), PlayFor(T::name)}};
    QRV_ENUMERATE_EMF_RECORDS(QRV_PLAYER_TABLE_ENTRY)
#undef QRV_PLAYER_TABLE_ENTRY
    return table;
}

// Being constexpr, the table is complete before any code runs and never changes, so lookups need
// neither set-up nor locking.
constexpr auto Table = MakeTable();

} // namespace

// The two kinds of unhandled record look different to the caller. A number outside the list gives
// a null pointer, whereas a listed type without an entry gives a handler whose play function is
// null, so both must be checked before calling it.
const RecordHandler* FindRecordHandler(uint32_t type) {
    // The range test has to come first, since it guards the array access after it: a type of 200
    // returns null without touching the table.
    if (type >= TableSize || !Table[type].first)
        return nullptr;
    // Points into the static table, so it stays valid for the whole run and must not be freed.
    return &Table[type].second;
}

} // namespace emf
