#pragma once

#include "emf/dib/dib_layout.h"

#include <QRgb>

#include <array>
#include <span>

namespace emf {

// The colours of indexed pixels: always 256 entries, so that any index a
// pixel holds can be looked up; entries the table does not give are black.
using DibColorTable = std::array<QRgb, 256>;

// The default logical palette of a device context: the 20 static colours.
std::span<const QRgb> DefaultSystemPalette();

// Builds the colour table of an indexed DIB from its BMI block. RGB usage
// reads RGBQUADs (RGBTRIPLEs for core headers); PaletteIndices reads u16
// indexes into the palette; PalIndices makes pixel values palette indexes.
DibColorTable ReadColorTable(const DibLayout& layout, std::span<const uint8_t> bmi,
                             const DibDecodeOptions& options);

} // namespace emf
