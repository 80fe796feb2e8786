#pragma once

#include "emf/dib/dib.h"

#include <QImage>

#include <cstdint>
#include <span>

namespace emf {

// Decodes the JPEG or PNG that a BI_JPEG / BI_PNG DIB carries. The embedded
// image's size is read first and must equal the header's, so that nothing
// larger than the header allows is ever decoded.
platform::Result<QImage> DecodeEmbeddedImage(std::span<const uint8_t> data, const DibInfo& info);

} // namespace emf
