#include "emf/player/box_outline.h"

#include <algorithm>
#include <cmath>

namespace emf {

namespace {

QPainterPath Figure(BoxKind kind, const QRectF& box, QSizeF corner) {
    QPainterPath path;
    if (kind == BoxKind::Rectangle)
        path.addRect(box);
    else if (kind == BoxKind::Ellipse)
        path.addEllipse(box);
    else
        path.addRoundedRect(box, corner.width() / 2, corner.height() / 2);
    return path;
}

// One axis of the box in device pixels: from the first pixel covered to
// the one past the last, never empty.
std::pair<double, double> DeviceSpan(double a, double b) {
    double first = std::round(std::min(a, b)), end = std::round(std::max(a, b));
    return {first, std::max(end, first + 1)};
}

} // namespace

BoxOutline BoxOnDevicePixels(const QTransform& logicalToDevice, const RectL& r, BoxKind kind, QSizeF corner) {
    const QRectF logical = QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized();
    bool invertible = false;
    const QTransform toLogical = logicalToDevice.inverted(&invertible);
    if (logicalToDevice.isRotating() || !invertible) { // turned boxes keep their own outline
        QPainterPath path = Figure(kind, logical, corner);
        return {path, path};
    }
    const QPointF a = logicalToDevice.map(QPointF(r.left, r.top));
    const QPointF b = logicalToDevice.map(QPointF(r.right, r.bottom));
    const auto [left, right] = DeviceSpan(a.x(), b.x());
    const auto [top, bottom] = DeviceSpan(a.y(), b.y());
    const QSizeF deviceCorner(std::abs(corner.width() * logicalToDevice.m11()),
                              std::abs(corner.height() * logicalToDevice.m22()));
    // The brush covers the pixels [left, right); the pen runs through the
    // first and the last of them. A curve that runs through a pixel's edge
    // misses it on the raster, so curves run half a pixel inside the end.
    const double inset = kind == BoxKind::Rectangle ? 1 : 0.5;
    const QRectF fill(QPointF(left, top), QPointF(right, bottom));
    const QRectF stroke(QPointF(left, top),
                        QPointF(std::max(left, right - inset), std::max(top, bottom - inset)));
    if (right - left <= 1 && bottom - top <= 1) { // one pixel: a pen draws nothing round a figure of no size
        QPainterPath dot(QPointF(left, top));
        dot.lineTo(left + 0.5, top);
        return {toLogical.map(Figure(kind, fill, deviceCorner)), toLogical.map(dot)};
    }
    return {toLogical.map(Figure(kind, fill, deviceCorner)),
            toLogical.map(Figure(kind, stroke, deviceCorner))};
}

} // namespace emf
