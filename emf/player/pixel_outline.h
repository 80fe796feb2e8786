#pragma once

#include <QPainterPath>
#include <QTransform>

// Shapes of more points than the device can show: a page may hold a polygon
// of millions of points, most of them within a pixel of their neighbours,
// and Qt strokes and fills every one (a round join each for a wide pen).
//
// The path without the points that `toPixels` puts within a quarter of a
// pixel (on each axis) of the last point kept; a curve goes when its control
// points and end all do. The first and last point of every figure stay, so
// closed figures stay closed. A path with nothing to drop comes back as it
// was; the result is in the path's own coordinates, with its fill rule.
QPainterPath WithoutSubpixelPoints(const QPainterPath& path, const QTransform& toPixels);
