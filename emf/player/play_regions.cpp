// FILLRGN, FRAMERGN, INVERTRGN and PAINTRGN: rectangles in logical units
// filled with a brush, framed, inverted or painted with the selected brush.
#include "emf/player/emf_playback.h"
#include "emf/player/gdi_painting.h"
#include "emf/player/play_handlers.h"

#include <QPainter>
#include <QPainterPath>

using namespace platform;

namespace emf {

namespace {

// Merges the record's rectangles into one outline in logical units, putting reversed corners in
// order.
QPainterPath RegionPath(const RegionRecord& record) {
    QPainterPath path;
    for (const RectL& r : record.rects)
        path.addRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized());
    // Winding fill keeps overlaps filled; under the odd-even rule an area covered by two
    // rectangles would become a hole.
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

// Gives nullptr both for an index past the table and for a slot that holds something other than a
// brush. The pointer leads into the table, so it must not be kept across a change to it.
const LogicalBrush* RecordBrush(EmfPlayback& pb, uint32_t index) {
    if (index >= pb.objects.size())
        return nullptr;
    return std::get_if<LogicalBrush>(&pb.objects[index]);
}

} // namespace

template <RegionUse Use> Status PlayRegion(EmfPlayback& pb, const RegionRecord& record) {
    if (record.rects.size() > 100000)
        return MakeError(ErrorKind::Unsupported, "region too complex");
    QPainterPath area = RegionPath(record);
    if (Use == RegionUse::Paint) {
        FillShape(pb, area, pb.dc.brush);
    } else if (Use == RegionUse::Invert) {
        // The Not operation inverts what is already drawn, so the brush colour does not matter; it
        // only has to be solid to cover the whole area.
        LogicalBrush black{gdi::BrushStyle::Solid, Qt::black, gdi::HatchStyle::Horizontal, {}};
        const gdi::Rop2 rop = pb.dc.rop2;
        pb.dc.rop2 = gdi::Rop2::Not;
        FillShape(pb, area, black);
        pb.dc.rop2 = rop;
    } else {
        const LogicalBrush* brush = RecordBrush(pb, record.brushIndex);
        if (!brush)
            return MakeError(ErrorKind::Malformed, "region brush does not exist");
        if (Use == RegionUse::Fill) {
            FillShape(pb, area, *brush);
        } else {
            // The frame is the region less itself shrunk by the frame size.
            double dx = record.frameSize.x, dy = record.frameSize.y;
            // With dx 2, a region from 0 to 10 shifted both ways covers 2 to 12 and -2 to 8; the
            // overlap, 2 to 8, leaves a frame 2 wide at each side.
            QPainterPath inner = area.translated(dx, 0).intersected(area.translated(-dx, 0));
            inner = inner.intersected(area.translated(0, dy)).intersected(area.translated(0, -dy));
            FillShape(pb, area.subtracted(inner), *brush);
        }
    }
    return Ok();
}
template Status PlayRegion<RegionUse::Fill>(EmfPlayback&, const RegionRecord&);
template Status PlayRegion<RegionUse::Frame>(EmfPlayback&, const RegionRecord&);
template Status PlayRegion<RegionUse::Invert>(EmfPlayback&, const RegionRecord&);
template Status PlayRegion<RegionUse::Paint>(EmfPlayback&, const RegionRecord&);

} // namespace emf
