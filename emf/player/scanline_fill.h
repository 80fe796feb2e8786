#pragma once

#include <QPainterPath>
#include <QRegion>
#include <QTransform>

namespace emf {

// The device pixels a shape covers by its fill rule, found row by row: a
// pixel is covered when its centre is inside the shape (a winding number
// other than zero, or an odd one under the alternate rule). The work follows
// the crossings of the shape's edges with the pixel rows within `area`, not
// the way the edges cross each other, so a polygon of millions of random
// points is filled in about the time it takes to walk its edges down the
// rows. Curves are flattened on the device. Returns the covered pixels of
// `area` as a region in device pixels.
QRegion ScanlineFill(const QPainterPath& path, const QTransform& toPixels, Qt::FillRule rule,
                     const QRect& area);

} // namespace emf
