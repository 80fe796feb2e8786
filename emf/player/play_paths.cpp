// The path bracket: drawing records between BEGINPATH and ENDPATH build a
// path that a later record fills, strokes, flattens, widens or clips with.
#include "emf/player/emf_playback.h"
#include "emf/player/gdi_painting.h"
#include "emf/player/play_handlers.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace emf {

namespace {

// The finished path, or nullptr when there is none. A page that forgot
// ENDPATH still has its path used, as the bracket is closed implicitly.
QPainterPath* FinishedPath(EmfPlayback& pb) {
    PathState& path = pb.dc.path;
    if (!path.open && !path.closed)
        return nullptr;
    path.open = false;
    path.closed = true;
    return &path.path;
}

} // namespace

Status PlayBeginPath(EmfPlayback& pb, const NoFields&) {
    pb.dc.path = PathState{true, false, QPainterPath()};
    return Ok();
}

Status PlayEndPath(EmfPlayback& pb, const NoFields&) {
    if (!pb.dc.path.open)
        return MakeError(ErrorKind::Malformed, "ENDPATH without BEGINPATH");
    pb.dc.path.open = false;
    pb.dc.path.closed = true;
    return Ok();
}

Status PlayCloseFigure(EmfPlayback& pb, const NoFields&) {
    if (pb.dc.path.open)
        pb.dc.path.path.closeSubpath();
    return Ok();
}

Status PlayAbortPath(EmfPlayback& pb, const NoFields&) {
    pb.dc.path = PathState{};
    return Ok();
}

// Without a path GDI draws nothing and the record fails quietly; some
// writers emit such records, so they are not reported.
template <PathUse Use> Status PlayPathDraw(EmfPlayback& pb, const NoFields&) {
    if (!FinishedPath(pb))
        return Ok();
    QPainterPath path = PathInLogicalUnits(pb);
    pb.dc.path = PathState{};
    path.setFillRule(pb.dc.polyFillMode == gdi::PolyFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    if (Use != PathUse::Stroke)
        FillShape(pb, path, pb.dc.brush);
    if (Use != PathUse::Fill)
        StrokeShape(pb, path);
    return Ok();
}
template Status PlayPathDraw<PathUse::Fill>(EmfPlayback&, const NoFields&);
template Status PlayPathDraw<PathUse::Stroke>(EmfPlayback&, const NoFields&);
template Status PlayPathDraw<PathUse::StrokeAndFill>(EmfPlayback&, const NoFields&);

Status PlayFlattenPath(EmfPlayback& pb, const NoFields&) {
    QPainterPath* path = FinishedPath(pb);
    if (!path)
        return MakeError(ErrorKind::Malformed, "no path to flatten");
    QPainterPath flat;
    for (const QPolygonF& polygon : path->toSubpathPolygons())
        flat.addPolygon(polygon);
    *path = flat;
    return Ok();
}

// The outline the selected pen would paint, as a new path to fill.
Status PlayWidenPath(EmfPlayback& pb, const NoFields&) {
    QPainterPath* path = FinishedPath(pb);
    if (!path)
        return MakeError(ErrorKind::Malformed, "no path to widen");
    QPainterPathStroker stroker;
    double scale = std::sqrt(std::abs(pb.LogicalToDevice().determinant()));
    double width = pb.dc.pen.width > 0 ? pb.dc.pen.width * scale : 1; // cosmetic: one device pixel
    stroker.setWidth(std::clamp(width, 1e-3, 1e6));
    stroker.setMiterLimit(pb.dc.miterLimit);
    *path = stroker.createStroke(*path);
    return Ok();
}

} // namespace emf
