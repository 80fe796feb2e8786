#pragma once

#include "emf/dib/dib_palette.h"

#include <QImage>

#include <cstdint>
#include <span>

namespace emf {

// Expands BI_RLE8 or BI_RLE4 data into image (info.width x info.height,
// Format_ARGB32_Premultiplied, cleared to transparent by the caller), rows
// counted from the bottom. Writes only inside the image: runs past the end
// of a row are clipped, deltas past the end stop the expansion. Data that
// ends early is taken as the end of the bitmap. Returns the number of
// pixels written; none is written twice, as the position only moves forward.
int64_t ExpandRle(std::span<const uint8_t> data, const DibInfo& info, const DibColorTable& table,
                  QImage& image);

} // namespace emf
