#pragma once

#include "emf/dib/dib.h"

#include <QImage>

namespace emf {

// Settles the alpha of pixels written as read from a DIB with an alpha
// channel (image in Format_ARGB32_Premultiplied, colours not yet checked
// against alpha), as the mode asks: all-opaque results become Format_RGB32,
// and colour channels are clamped to alpha so that the premultiplied data is
// valid.
void SettleAlpha(QImage& image, DibAlpha mode);

} // namespace emf
