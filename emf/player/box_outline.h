#pragma once

#include "emf/format/emf_header.h"

#include <QPainterPath>
#include <QSizeF>
#include <QTransform>

namespace emf {

// Rectangles, ellipses and rounded rectangles on whole device pixels, as GDI
// draws them in the compatible graphics mode (the mode pages are recorded
// in): a box covers its left and top device pixel and leaves out its right
// and bottom one, pen and brush alike, in every mapping, whichever way the
// axes point. A box of any size covers at least one pixel each way.

enum class BoxKind { Rectangle, Ellipse, RoundRect };

// The area the brush fills and the line the pen follows, in logical units.
struct BoxOutline {
    QPainterPath fill;
    QPainterPath stroke;
};

// `corner` is a rounded rectangle's corner ellipse, logical units.
BoxOutline BoxOnDevicePixels(const QTransform& logicalToDevice, const RectL& box, BoxKind kind,
                             QSizeF corner = {});

} // namespace emf
