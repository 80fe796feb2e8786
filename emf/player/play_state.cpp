// Device-context state: modes, colours, mapping, world transform, SaveDC and
// RestoreDC, the current position.
#include "emf/player/emf_playback.h"
#include "emf/player/gdi_painting.h"
#include "emf/player/play_handlers.h"

#include <bit>
#include <cmath>

using namespace platform;

namespace emf {

namespace {

constexpr double MaxScale = 1e6; // extents and transforms beyond this are not honoured

// Also turns away finite values above 1e12 in magnitude, so products and determinants taken from
// an accepted transform stay far from overflowing a double. Both world transform handlers call
// this before they look at the determinant.
bool Finite(const QTransform& t) {
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v) || std::abs(v) > 1e12)
            return false;
    return true;
}

QTransform ToQTransform(const XForm& x) {
    return QTransform(x.m11, x.m12, x.m21, x.m22, x.dx, x.dy);
}

bool UsesExtents(const DcState& dc) {
    return dc.mapMode == gdi::MapMode::Isotropic || dc.mapMode == gdi::MapMode::Anisotropic;
}

// Shared by the window and viewport handlers, which pass the field to change by reference. In a
// fixed mode the record succeeds without its size even being looked at. Otherwise a zero on either
// axis is refused, since the mapping is a ratio of the two extents, while negative values pass and
// flip an axis.
Status SetExtent(EmfPlayback& pb, QSizeF& extent, const PointL& size) {
    if (!UsesExtents(pb.dc))
        return Ok(); // GDI ignores extents in the other modes
    if (size.x == 0 || size.y == 0)
        return MakeError(ErrorKind::Malformed, "zero extent");
    extent = QSizeF(size.x, size.y);
    pb.MappingChanged();
    return Ok();
}

Status ScaleExtent(EmfPlayback& pb, QSizeF& extent, const ScaleExtRecord& r) {
    if (!UsesExtents(pb.dc))
        return Ok();
    if (r.xDenom == 0 || r.yDenom == 0 || r.xNum == 0 || r.yNum == 0)
        return MakeError(ErrorKind::Malformed, "zero in an extent scale");
    // The widths are doubles, so multiplying before dividing neither overflows 32 bits nor rounds:
    // 5 scaled by 1/2 gives 2.5. The result stays in a local until it passes the range check, and
    // a failed record leaves the old extent in place.
    QSizeF scaled(extent.width() * r.xNum / r.xDenom, extent.height() * r.yNum / r.yDenom);
    if (std::abs(scaled.width()) > INT32_MAX || std::abs(scaled.height()) > INT32_MAX)
        return MakeError(ErrorKind::Malformed, "extent scale out of range");
    extent = scaled;
    pb.MappingChanged();
    return Ok();
}

} // namespace

template <auto Member> Status PlaySetValue(EmfPlayback& pb, const ValueRecord& record) {
    using Value = std::remove_reference_t<decltype(pb.dc.*Member)>;
    // The cast follows the member's own type, so one template serves each plain setting
    // instantiated below. Nothing here calls MappingChanged, so a field that feeds the mapping
    // needs a handler of its own.
    pb.dc.*Member = Value(record.value);
    return Ok();
}
template <auto Member> Status PlaySetColor(EmfPlayback& pb, const ValueRecord& record) {
    pb.dc.*Member = ColorFromRef(record.value);
    return Ok();
}
// The template bodies live in this file while the dispatch table takes their addresses elsewhere.
// A field newly bound there needs its instantiation here too, or the program does not link.
template Status PlaySetValue<&DcState::bkMode>(EmfPlayback&, const ValueRecord&);
template Status PlaySetValue<&DcState::polyFillMode>(EmfPlayback&, const ValueRecord&);
template Status PlaySetValue<&DcState::rop2>(EmfPlayback&, const ValueRecord&);
template Status PlaySetValue<&DcState::stretchMode>(EmfPlayback&, const ValueRecord&);
template Status PlaySetValue<&DcState::textAlign>(EmfPlayback&, const ValueRecord&);
template Status PlaySetValue<&DcState::arcDirection>(EmfPlayback&, const ValueRecord&);
template Status PlaySetColor<&DcState::textColor>(EmfPlayback&, const ValueRecord&);
template Status PlaySetColor<&DcState::bkColor>(EmfPlayback&, const ValueRecord&);

Status PlaySetMapMode(EmfPlayback& pb, const ValueRecord& record) {
    using gdi::MapMode;
    if (record.value < uint32_t(MapMode::Text) || record.value > uint32_t(MapMode::Anisotropic))
        return MakeError(ErrorKind::Malformed, "unknown mapping mode");
    DcState& dc = pb.dc;
    const auto mode = MapMode(record.value);
    if (mode == MapMode::Isotropic || mode == MapMode::Anisotropic) {
        // Switching from a fixed mode keeps its scale as the starting extents.
        if (!UsesExtents(dc)) {
            QTransform page = pb.LogicalToDevice() * dc.world.inverted();
            dc.windowExt = QSizeF(1, 1);
            dc.viewportExt = QSizeF(page.m11(), page.m22());
        }
    }
    // Stored only now because UsesExtents above has to see the old mode. Moving between Isotropic
    // and Anisotropic therefore keeps the current extents.
    dc.mapMode = mode;
    pb.MappingChanged();
    return Ok();
}

// The same 32 bits are tried as a float first. An integer 10 read that way is about 1.4e-44, below
// 1, so the integer reading is used and gives 10; a stored 0 ends up as 1.
Status PlaySetMiterLimit(EmfPlayback& pb, const ValueRecord& record) {
    float limit = std::bit_cast<float>(record.value);
    // Old writers store the limit as an integer.
    pb.dc.miterLimit =
        std::isfinite(limit) && limit >= 1 && limit < 1e4 ? limit : std::max(1u, record.value % 10000);
    return Ok();
}

Status PlaySetWindowExt(EmfPlayback& pb, const PointRecord& r) {
    return SetExtent(pb, pb.dc.windowExt, r.point);
}
Status PlaySetViewportExt(EmfPlayback& pb, const PointRecord& r) {
    return SetExtent(pb, pb.dc.viewportExt, r.point);
}
Status PlayScaleWindowExt(EmfPlayback& pb, const ScaleExtRecord& r) {
    return ScaleExtent(pb, pb.dc.windowExt, r);
}
Status PlayScaleViewportExt(EmfPlayback& pb, const ScaleExtRecord& r) {
    return ScaleExtent(pb, pb.dc.viewportExt, r);
}

// Unlike the extents, an origin counts in every mapping mode, so there is no UsesExtents test.
Status PlaySetWindowOrg(EmfPlayback& pb, const PointRecord& r) {
    pb.dc.windowOrg = QPointF(r.point.x, r.point.y);
    pb.MappingChanged();
    return Ok();
}

Status PlaySetViewportOrg(EmfPlayback& pb, const PointRecord& r) {
    pb.dc.viewportOrg = QPointF(r.point.x, r.point.y);
    pb.MappingChanged();
    return Ok();
}

// In GDI the brush origin is in device units and not part of the mapping, hence no MappingChanged.
Status PlaySetBrushOrg(EmfPlayback& pb, const PointRecord& r) {
    pb.dc.brushOrigin = QPointF(r.point.x, r.point.y);
    return Ok();
}

Status PlaySetWorldTransform(EmfPlayback& pb, const TransformRecord& record) {
    QTransform world = ToQTransform(record.xform);
    // Finite has to be tested as well: a NaN determinant compares false with any limit and would
    // pass. The determinant is a scale of area, so the limit is squared; a uniform scale of 2e6
    // gives 4e12 and is refused.
    if (!Finite(world) || std::abs(world.determinant()) > MaxScale * MaxScale)
        return MakeError(ErrorKind::Malformed, "world transform out of range");
    pb.dc.world = world;
    pb.MappingChanged();
    return Ok();
}

Status PlayModifyWorldTransform(EmfPlayback& pb, const TransformRecord& record) {
    using enum gdi::WorldTransformMode;
    QTransform x = ToQTransform(record.xform);
    QTransform world;
    switch (record.mode) {
    case Identity:
        break;
    // Qt maps row vectors, so the left factor acts first. With x doubling and the current world
    // adding 10, a coordinate of 3 becomes 16 here and 26 under RightMultiply.
    case LeftMultiply:
        world = x * pb.dc.world;
        break;
    case RightMultiply:
        world = pb.dc.world * x;
        break;
    case Set:
        world = x;
        break;
    default:
        return MakeError(ErrorKind::Malformed, "unknown world transform mode");
    }
    if (!Finite(world) || std::abs(world.determinant()) > MaxScale * MaxScale)
        return MakeError(ErrorKind::Malformed, "world transform out of range");
    pb.dc.world = world;
    pb.MappingChanged();
    return Ok();
}

Status PlaySaveDC(EmfPlayback& pb, const NoFields&) {
    if (pb.saved.size() >= EmfPlayback::MaxSavedStates)
        return MakeError(ErrorKind::Unsupported, "too many saved states");
    // Copies the whole state, including clip, selected font and any path under construction, so
    // later records cannot alter the saved one.
    pb.saved.push_back(pb.dc);
    return Ok();
}

Status PlayRestoreDC(EmfPlayback& pb, const ValueRecord& record) {
    int32_t relative = static_cast<int32_t>(record.value);
    // Positive (absolute) levels are taken as "the most recent", like -1.
    int64_t drop = relative < 0 ? -int64_t(relative) : 1;
    // Drop is at least 1, so an empty stack always fails here and back() below has an element. It
    // is 64 bits wide because the negated lowest int32 would not fit in 32.
    if (drop > int64_t(pb.saved.size()))
        return MakeError(ErrorKind::Malformed, "restoring a state never saved");
    // Discards the states above the wanted one. With five saved and -3, drop is 3, the stack
    // shrinks to three, the third state is restored and two remain.
    pb.saved.resize(pb.saved.size() - size_t(drop - 1));
    // Compared before the move below, which empties the saved state and overwrites the current
    // one.
    bool clipDiffers = pb.saved.back().clip != pb.dc.clip || pb.saved.back().metaRegion != pb.dc.metaRegion;
    pb.dc = std::move(pb.saved.back());
    pb.saved.pop_back();
    pb.MappingChanged();
    if (clipDiffers)
        pb.ClipChanged();
    return Ok();
}

Status PlayMoveTo(EmfPlayback& pb, const PointRecord& record) {
    pb.dc.currentPosition = QPointF(record.point.x, record.point.y);
    // The current position stays in logical units, but path points are mapped to device space as
    // they are added, so a later mapping change does not shift them.
    if (pb.dc.path.open)
        pb.dc.path.path.moveTo(pb.LogicalToDevice().map(pb.dc.currentPosition));
    return Ok();
}

Status PlayIgnored(EmfPlayback&, const NoFields&) {
    return Ok();
}

} // namespace emf
