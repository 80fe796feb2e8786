// Lines, curves and closed shapes: rectangles, ellipses, arcs, chords, pies,
// polylines, polygons, Béziers and POLYDRAW.
#include "emf/player/box_outline.h"
#include "emf/player/emf_playback.h"
#include "emf/player/gdi_painting.h"
#include "emf/player/play_handlers.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

using namespace platform;

namespace emf {

namespace {

QPointF P(const PointL& point) {
    return QPointF(point.x, point.y);
}

// A figure that continues from the current position.
QPainterPath& ContinueFigure(EmfPlayback& pb, QPainterPath& local) {
    // The result is the same object as the argument, so what callers add through the returned
    // reference is also in the path they hand to FinishFigure.
    local.moveTo(pb.dc.currentPosition);
    return local;
}

// Strokes the figure, or adds it to the path bracket, continuing the figure
// in progress there.
void FinishFigure(EmfPlayback& pb, const QPainterPath& local) {
    if (pb.dc.path.open)
        AddToPath(pb, local, true);
    else
        StrokeShape(pb, local);
}

// Angle (degrees, counter-clockwise on a y-down page) at which the radial line
// through `point` meets the ellipse in `box`, as QPainterPath::arcTo counts it.
double ArcAngle(const QRectF& box, QPointF point) {
    QPointF d = point - box.center();
    // Scaling by the opposite side of the box turns the ellipse into a circle before the angle is
    // taken. In a box 20 wide and 10 high, a point 10 right of and 5 above the centre gives
    // atan2(100, 100), which is 45 degrees.
    return std::atan2(-d.y() * box.width(), d.x() * box.height()) * 180 / std::numbers::pi;
}

// The sweep from start to end in the arc direction; equal angles make a
// whole ellipse.
double Sweep(double start, double end, bool clockwise) {
    // Both angles come from atan2, so their difference is at least -360 and adding 720 keeps the
    // fmod result from going negative. From 90 to 0 this gives 630 mod 360, or 270.
    double counterClockwise = std::fmod(end - start + 720, 360.0);
    if (counterClockwise == 0)
        counterClockwise = 360;
    if (!clockwise)
        return counterClockwise;
    // Going clockwise covers the rest of the circle with a negative sign: 270 counter-clockwise
    // becomes -90.
    return counterClockwise == 360 ? -360 : counterClockwise - 360;
}

template <typename Add> void AddPoints(const std::vector<PointL>& points, size_t from, Add add) {
    for (size_t i = from; i < points.size(); ++i)
        add(P(points[i]));
}

// Each curve takes two control points and an end point, and starts where the path stands. One or
// two points left over at the end are dropped.
void AddBeziers(QPainterPath& path, const std::vector<PointL>& points, size_t from) {
    for (size_t i = from; i + 2 < points.size(); i += 3)
        path.cubicTo(P(points[i]), P(points[i + 1]), P(points[i + 2]));
}

} // namespace

template <BoxShape Shape> Status PlayBox(EmfPlayback& pb, const RectRecord& record) {
    const BoxOutline box =
        BoxOnDevicePixels(pb.LogicalToDevice(), record.rect,
                          Shape == BoxShape::Rectangle ? BoxKind::Rectangle : BoxKind::Ellipse);
    PaintShape(pb, box.fill, box.stroke);
    return Ok();
}
// The template bodies are visible in this source file alone, so a variant used elsewhere fails to
// link unless it is instantiated here.
template Status PlayBox<BoxShape::Rectangle>(EmfPlayback&, const RectRecord&);
template Status PlayBox<BoxShape::Ellipse>(EmfPlayback&, const RectRecord&);

Status PlayRoundRect(EmfPlayback& pb, const RoundRectRecord& record) {
    // Corner sizes may be negative in the record; only their magnitude counts.
    const BoxOutline box = BoxOnDevicePixels(pb.LogicalToDevice(), record.rect, BoxKind::RoundRect,
                                             QSizeF(std::abs(record.corner.x), std::abs(record.corner.y)));
    PaintShape(pb, box.fill, box.stroke);
    return Ok();
}

template <ArcShape Shape> Status PlayArc(EmfPlayback& pb, const ArcRecord& record) {
    QRectF box =
        QRectF(P({record.box.left, record.box.top}), P({record.box.right, record.box.bottom})).normalized();
    // A box without width or height has no ellipse to measure angles on. Nothing is drawn, and the
    // current position stays where it was, for ArcTo too.
    if (box.isEmpty())
        return Ok();
    double start = ArcAngle(box, P(record.start));
    double sweep =
        Sweep(start, ArcAngle(box, P(record.end)), pb.dc.arcDirection == gdi::ArcDirection::Clockwise);
    QPainterPath local;
    if (Shape == ArcShape::ArcTo) {
        QPainterPath& path = ContinueFigure(pb, local);
        // Qt's arcTo first draws a line from the current point to the start of the arc, which is
        // the connecting line ArcTo needs.
        path.arcTo(box, start, sweep);
        pb.dc.currentPosition = path.currentPosition();
        FinishFigure(pb, local);
        return Ok();
    }
    // A pie starts at the centre, so arcTo adds the first radius and closing the figure adds the
    // second. The others jump to the start of the arc to avoid that line; closing a chord then
    // joins its two ends directly.
    if (Shape == ArcShape::Pie)
        local.moveTo(box.center());
    else
        local.arcMoveTo(box, start);
    local.arcTo(box, start, sweep);
    if (Shape != ArcShape::Arc)
        local.closeSubpath();
    PaintShape(pb, local, Shape != ArcShape::Arc, true);
    return Ok();
}
template Status PlayArc<ArcShape::Arc>(EmfPlayback&, const ArcRecord&);
template Status PlayArc<ArcShape::ArcTo>(EmfPlayback&, const ArcRecord&);
template Status PlayArc<ArcShape::Chord>(EmfPlayback&, const ArcRecord&);
template Status PlayArc<ArcShape::Pie>(EmfPlayback&, const ArcRecord&);

Status PlayAngleArc(EmfPlayback& pb, const AngleArcRecord& record) {
    // The angles are floating-point values from the record, so NaN and infinity are refused before
    // they can spread into the path and the current position.
    if (!std::isfinite(record.startAngle) || !std::isfinite(record.sweepAngle) || record.radius > INT32_MAX)
        return MakeError(ErrorKind::Malformed, "angle arc out of range");
    double r = record.radius;
    QRectF box(record.center.x - r, record.center.y - r, 2 * r, 2 * r);
    QPainterPath local;
    QPainterPath& path = ContinueFigure(pb, local);
    double sweep = std::clamp<double>(record.sweepAngle, -3600, 3600);
    // The sine is negated because y grows downwards: at 90 degrees with radius 10 the arc starts
    // 10 above the centre.
    QPointF start = box.center() + r * QPointF(std::cos(record.startAngle * std::numbers::pi / 180),
                                               -std::sin(record.startAngle * std::numbers::pi / 180));
    path.lineTo(start);
    path.arcTo(box, record.startAngle, sweep);
    pb.dc.currentPosition = path.currentPosition();
    FinishFigure(pb, local);
    return Ok();
}

Status PlayLineTo(EmfPlayback& pb, const PointRecord& record) {
    QPainterPath local;
    ContinueFigure(pb, local).lineTo(P(record.point));
    // The position moves only after ContinueFigure has read the old one; the other way round the
    // line would have no length.
    pb.dc.currentPosition = P(record.point);
    FinishFigure(pb, local);
    return Ok();
}

Status PlaySetPixel(EmfPlayback& pb, const PixelRecord& record) {
    QPointF device = pb.LogicalToDevice().map(P(record.point));
    QPainter& painter = pb.Painter();
    painter.setWorldTransform(pb.DeviceToOutput());
    // Flooring picks the device pixel that holds the point: x 3.7 fills from 3 to 4. The rectangle
    // is then mapped to the output, where one device pixel may cover more or less than one.
    painter.fillRect(QRectF(std::floor(device.x()), std::floor(device.y()), 1, 1),
                     ColorFromRef(record.color));
    return Ok();
}

template <PolyShape Shape> Status PlayPoly(EmfPlayback& pb, const PolyRecord& record) {
    const auto& points = record.points;
    // These variants start at the current position and leave it at their end, so every point in
    // the record is a target. The variants below start at their own first point and do not touch
    // the position.
    if (Shape == PolyShape::PolylineTo || Shape == PolyShape::PolyBezierTo) {
        QPainterPath local;
        QPainterPath& path = ContinueFigure(pb, local);
        if (Shape == PolyShape::PolylineTo)
            AddPoints(points, 0, [&](QPointF p) { path.lineTo(p); });
        else
            AddBeziers(path, points, 0);
        if (!points.empty())
            pb.dc.currentPosition = path.currentPosition();
        FinishFigure(pb, local);
        return Ok();
    }
    if (points.size() < 2)
        return Ok();
    QPainterPath path(P(points[0]));
    // The first point is the start, so curves are read from index 1: seven points make two curves.
    if (Shape == PolyShape::PolyBezier)
        AddBeziers(path, points, 1);
    else
        AddPoints(points, 1, [&](QPointF p) { path.lineTo(p); });
    if (Shape == PolyShape::Polygon)
        path.closeSubpath();
    PaintShape(pb, path, Shape == PolyShape::Polygon, true);
    return Ok();
}
template Status PlayPoly<PolyShape::Polygon>(EmfPlayback&, const PolyRecord&);
template Status PlayPoly<PolyShape::Polyline>(EmfPlayback&, const PolyRecord&);
template Status PlayPoly<PolyShape::PolyBezier>(EmfPlayback&, const PolyRecord&);
template Status PlayPoly<PolyShape::PolylineTo>(EmfPlayback&, const PolyRecord&);
template Status PlayPoly<PolyShape::PolyBezierTo>(EmfPlayback&, const PolyRecord&);

// The points of all figures lie in one flat list, cut up by the counts, which must not add up to
// more points than the list holds.
template <bool Closed> Status PlayPolyPoly(EmfPlayback& pb, const PolyPolyRecord& record) {
    QPainterPath path;
    size_t next = 0;
    for (uint32_t count : record.counts) {
        if (count >= 2) {
            path.moveTo(P(record.points[next]));
            for (size_t i = next + 1; i < next + count; ++i)
                path.lineTo(P(record.points[i]));
            if (Closed)
                path.closeSubpath();
        }
        // Figures too short to draw still advance the index, so the next one finds its own points.
        // With counts 3, 1 and 2, the figures drawn start at points 0 and 4.
        next += count;
    }
    PaintShape(pb, path, Closed, true);
    return Ok();
}
template Status PlayPolyPoly<true>(EmfPlayback&, const PolyPolyRecord&);
template Status PlayPolyPoly<false>(EmfPlayback&, const PolyPolyRecord&);

Status PlayPolyDraw(EmfPlayback& pb, const PolyDrawRecord& record) {
    // CloseFigure is a flag added to one of the other kinds. MoveTo shares its bits with LineTo
    // and BezierTo, so kinds are compared as whole values and not tested bit by bit.
    enum : uint8_t { CloseFigure = 1, LineTo = 2, BezierTo = 4, MoveTo = 6 };
    QPainterPath local;
    QPainterPath& path = ContinueFigure(pb, local);
    const auto& points = record.points;
    for (size_t i = 0; i < points.size(); ++i) {
        // There must be a type for each point. Type 3 becomes LineTo here, and its closing bit is
        // looked at again after the segment is added.
        uint8_t kind = record.types[i] & ~CloseFigure;
        if (kind == MoveTo) {
            path.moveTo(P(points[i]));
        } else if (kind == BezierTo && i + 2 < points.size()) {
            path.cubicTo(P(points[i]), P(points[i + 1]), P(points[i + 2]));
            // Together with the loop's own step this passes all three points of the curve, and the
            // closing flag below is read from the last of them. A curve short of points falls
            // through to a line instead.
            i += 2;
        } else {
            path.lineTo(P(points[i]));
        }
        if (record.types[i] & CloseFigure)
            path.closeSubpath();
    }
    pb.dc.currentPosition = path.currentPosition();
    FinishFigure(pb, local);
    return Ok();
}

} // namespace emf
