#pragma once

#include <QPainterPath>
#include <QTransform>

namespace emf {

// Shapes of more points than the device can show: a page may hold a polygon
// of millions of points, most of them within a pixel of their neighbours,
// and Qt strokes and fills every one (a round join each for a wide pen).
//
// A path of more points than the perimeter of its bounds on the device has
// quarter pixels, without the points that `toPixels` puts within a quarter
// of a pixel (on each axis) of the last point kept; a curve goes when its
// control points and end all do. The first and last point of every figure
// stay, so closed figures stay closed. Other paths, and paths with nothing
// to drop, come back as they were; the result is in the path's own
// coordinates, with its fill rule.
QPainterPath WithoutSubpixelPoints(const QPainterPath& path, const QTransform& toPixels);

// Whether a path has more points than the perimeter of its bounds on the
// device has quarter pixels (the paths the function above thins).
bool MorePointsThanPixels(const QPainterPath& path, const QTransform& toPixels);

} // namespace emf
