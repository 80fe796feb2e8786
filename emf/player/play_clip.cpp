// Clipping: rectangles, offsets, region selection, clip paths and the
// meta-region. Clips are held in output device pixels.
#include "emf/player/clip_regions.h"
#include "emf/player/emf_playback.h"
#include "emf/player/play_handlers.h"

using namespace platform;

namespace emf {

namespace {

QRectF LogicalRect(const RectL& r) {
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

Status CombineAndApply(EmfPlayback& pb, const QRegion& region, gdi::RegionMode mode) {
    ClipCombine result = CombineClip(pb, pb.dc.clip, region, mode);
    if (result == ClipCombine::BadMode)
        return MakeError(ErrorKind::Malformed, "unknown region mode");
    if (result == ClipCombine::Changed)
        pb.ClipChanged();
    return Ok();
}

} // namespace

Status PlayIntersectClipRect(EmfPlayback& pb, const RectRecord& record) {
    return CombineAndApply(pb, MappedRectRegion(pb, LogicalRect(record.rect), pb.LogicalToOutput()),
                           gdi::RegionMode::And);
}

Status PlayExcludeClipRect(EmfPlayback& pb, const RectRecord& record) {
    return CombineAndApply(pb, MappedRectRegion(pb, LogicalRect(record.rect), pb.LogicalToOutput()),
                           gdi::RegionMode::Diff);
}

Status PlayOffsetClip(EmfPlayback& pb, const PointRecord& record) {
    if (!pb.dc.clip)
        return Ok();
    const QTransform& toOutput = pb.LogicalToOutput();
    QPointF delta = toOutput.map(QPointF(record.point.x, record.point.y)) - toOutput.map(QPointF(0, 0));
    if (std::abs(delta.x()) > (1 << 24) || std::abs(delta.y()) > (1 << 24))
        return MakeError(ErrorKind::Malformed, "clip offset out of range");
    // What lands beyond any device is dropped first, so that offsets that add
    // up record after record keep the region's integer maths in range.
    constexpr int Reach = 1 << 25;
    const QPoint shift = delta.toPoint();
    const QRect kept(QPoint(-Reach - shift.x(), -Reach - shift.y()),
                     QPoint(Reach - shift.x(), Reach - shift.y()));
    pb.dc.clip = pb.dc.clip->intersected(kept).translated(shift);
    pb.ClipChanged();
    return Ok();
}

Status PlaySetMetaRegion(EmfPlayback& pb, const NoFields&) {
    if (pb.dc.clip)
        CombineClip(pb, pb.dc.metaRegion, *pb.dc.clip,
                    pb.dc.metaRegion ? gdi::RegionMode::And : gdi::RegionMode::Copy);
    pb.dc.clip.reset();
    pb.ClipChanged();
    return Ok();
}

// The region data of EXTSELECTCLIPRGN is in reference-device pixels, as GDI
// keeps clip regions; an RGN_COPY without data restores the default clip.
Status PlaySelectClipRegion(EmfPlayback& pb, const RegionRecord& record) {
    if (record.empty) {
        if (record.mode != gdi::RegionMode::Copy)
            return MakeError(ErrorKind::Malformed, "region operation without a region");
        pb.dc.clip.reset();
        pb.ClipChanged();
        return Ok();
    }
    if (!pb.SpendClipBudget(int64_t(record.rects.size())))
        return Ok();
    return CombineAndApply(pb, MappedRectsRegion(pb, record.rects, pb.DeviceToOutput()), record.mode);
}

Status PlaySelectClipPath(EmfPlayback& pb, const ValueRecord& record) {
    PathState& path = pb.dc.path;
    if (!path.closed && !path.open)
        return MakeError(ErrorKind::Malformed, "no path to clip with");
    QPainterPath area = path.path;
    area.setFillRule(pb.dc.polyFillMode == gdi::PolyFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    path = PathState{};
    if (!pb.SpendClipBudget(area.elementCount()))
        return Ok();
    return CombineAndApply(pb, MappedPathRegion(pb, area, pb.DeviceToOutput()),
                           gdi::RegionMode(record.value));
}

} // namespace emf
