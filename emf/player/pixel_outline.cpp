/*
 * Thins paths whose points crowd closer than the device can show. MorePointsThanPixels decides
 * whether thinning is worthwhile; WithoutSubpixelPoints then walks the elements once, measuring
 * each in device pixels against the last point kept but copying the original coordinates.
 */
#include "emf/player/pixel_outline.h"

#include <cmath>

namespace emf {

namespace {

constexpr double Tolerance = 0.25; // device pixels

// Holds the transform by reference, so the transform must outlive it.
class KeptPoint {
public:
    explicit KeptPoint(const QTransform& toPixels) : m_toPixels(toPixels) {}
    void Keep(QPointF point) { m_pixels = m_toPixels.map(point); }
    // Distance is measured from the last kept point, not the previous one, so small steps add up:
    // at 0.1 pixel each, two are dropped and the third, 0.3 away, is kept.
    bool Near(QPointF point) const {
        const QPointF d = m_toPixels.map(point) - m_pixels;
        return std::abs(d.x()) < Tolerance && std::abs(d.y()) < Tolerance;
    }

private:
    const QTransform& m_toPixels;
    QPointF m_pixels;
};

bool EndsFigure(const QPainterPath& path, int index) {
    return index + 1 == path.elementCount() || path.elementAt(index + 1).isMoveTo();
}

} // namespace

bool MorePointsThanPixels(const QPainterPath& path, const QTransform& toPixels) {
    constexpr int FewPoints = 64;
    const int count = path.elementCount();
    if (count <= FewPoints)
        return false;
    const QRectF bounds = toPixels.mapRect(path.controlPointRect());
    // Bounds of 100 by 50 pixels allow 64 + 2 * 150 / 0.25 = 1264 points before thinning starts.
    return count > FewPoints + 2 * (bounds.width() + bounds.height()) / Tolerance;
}

QPainterPath WithoutSubpixelPoints(const QPainterPath& path, const QTransform& toPixels) {
    if (!MorePointsThanPixels(path, toPixels))
        return path;
    const int count = path.elementCount();
    QPainterPath kept;
    // A new path starts with the odd-even rule, which would change how a winding path fills.
    kept.setFillRule(path.fillRule());
    KeptPoint last(toPixels);
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            kept.moveTo(e);
            last.Keep(e);
        } else if (e.isLineTo()) {
            if (EndsFigure(path, i) || !last.Near(e)) {
                kept.lineTo(e);
                last.Keep(e);
            }
        } else if (i + 2 < count) { // a curve: its two control points, then its end
            const QPointF c1 = e, c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            // Moves to the curve's end element, so that EndsFigure looks past the whole curve and
            // the loop goes on after it.
            i += 2;
            if (EndsFigure(path, i) || !last.Near(c1) || !last.Near(c2) || !last.Near(end)) {
                kept.cubicTo(c1, c2, end);
                last.Keep(end);
            }
        }
    }
    return kept.elementCount() == count ? path : kept;
}

} // namespace emf
