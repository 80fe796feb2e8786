#include "emf/player/clip_regions.h"

#include "emf/player/emf_playback.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <cmath>

using namespace platform;

namespace emf {

namespace {

// A region covering all the painter's device: what "not clipped" means when
// a clip is combined with something.
QRegion WholeDevice(EmfPlayback& pb) {
    QPaintDevice* device = pb.Painter().device();
    return QRegion(0, 0, device ? device->width() : 0, device ? device->height() : 0);
}

QRegion UniteAll(std::vector<QRegion>& parts) {
    if (parts.empty())
        return {};
    for (size_t step = 1; step < parts.size(); step *= 2)
        for (size_t i = 0; i + step < parts.size(); i += 2 * step)
            parts[i] = parts[i].united(parts[i + step]);
    return parts[0];
}

// Rounds a device rectangle to whole pixels; a rectangle too far out to be
// on any device is clamped so that the integer maths stays in range.
QRect PixelRect(const QRectF& r) {
    static constexpr double Limit = 1 << 24;
    auto clamp = [](double v) { return int(std::lround(std::clamp(v, -Limit, Limit))); };
    return QRect(QPoint(clamp(r.left()), clamp(r.top())),
                 QPoint(clamp(r.right()) - 1, clamp(r.bottom()) - 1));
}

} // namespace

QRegion MappedRectRegion(EmfPlayback& pb, const QRectF& rect, const QTransform& toOutput) {
    if (!toOutput.isRotating())
        return QRegion(PixelRect(toOutput.mapRect(rect.normalized())));
    QPainterPath turned; // a turned rectangle: a polygon, cut to the device
    turned.addRect(rect);
    return MappedPathRegion(pb, turned, toOutput);
}

QRegion MappedRectsRegion(EmfPlayback& pb, const std::vector<RectL>& rects, const QTransform& toOutput) {
    std::vector<QRegion> parts;
    parts.reserve(rects.size());
    for (const RectL& r : rects)
        parts.push_back(
            MappedRectRegion(pb, QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)), toOutput));
    return UniteAll(parts);
}

QRegion MappedPathRegion(EmfPlayback& pb, const QPainterPath& path, const QTransform& toOutput) {
    std::vector<QRegion> parts;
    Qt::FillRule rule = path.fillRule();
    // Only the part on the device matters; cutting the rest off also keeps
    // Qt's polygon scan converter away from coordinates it mishandles.
    QPainterPath device;
    device.addRect(QRectF(WholeDevice(pb).boundingRect()).adjusted(-2, -2, 2, 2));
    QPainterPath onDevice = toOutput.map(path).intersected(device);
    onDevice.setFillRule(rule);
    for (const QPolygonF& polygon : onDevice.toFillPolygons()) {
        QPolygon pixels;
        for (QPointF point : polygon)
            if (pixels.isEmpty() || pixels.last() != PixelRect(QRectF(point, point)).topLeft())
                pixels << PixelRect(QRectF(point, point)).topLeft();
        // Qt's polygon scan converter loses memory on polygons without area;
        // they enclose nothing anyway.
        QRect bounds = pixels.boundingRect();
        if (pixels.size() >= 3 && bounds.width() > 1 && bounds.height() > 1)
            parts.push_back(QRegion(pixels, rule));
    }
    return UniteAll(parts);
}

ClipCombine CombineClip(EmfPlayback& pb, std::optional<QRegion>& clip, const QRegion& region,
                        gdi::RegionMode mode) {
    using enum gdi::RegionMode;
    if (mode == Copy) {
        clip = region;
        return ClipCombine::Changed;
    }
    if (mode < And || mode > Diff)
        return ClipCombine::BadMode;
    if (mode == Or && !clip)
        return ClipCombine::Unchanged; // everything united with anything is still everything
    QRegion base = clip ? *clip : WholeDevice(pb);
    if (!pb.SpendClipBudget(base.rectCount() + region.rectCount()))
        return ClipCombine::Unchanged;
    if (mode == And)
        clip = base.intersected(region);
    else if (mode == Or)
        clip = base.united(region);
    else if (mode == Xor)
        clip = base.xored(region);
    else
        clip = base.subtracted(region);
    return ClipCombine::Changed;
}

} // namespace emf
