#pragma once

#include "emf/format/emf_header.h"

#include <cstdint>

namespace emf {

// Drawing is recorded in MM_ANISOTROPIC with this many logical units to the
// device pixel, so that coordinates, pen widths, font heights and character
// advances keep a sixteenth of a pixel of the fractional positions QPainter
// works with (a page printed at 600 dpi would otherwise show each glyph
// rounded to the screen pixel grid).
inline constexpr int32_t EmfLogicalUnitsPerPixel = 16;

// The sizes a recorded page states in its header, worked out from the page
// size in pixels and the reference device's pixels per inch.
//
// The reference device is a notional screen of 20 × 15 inches at that
// resolution, so that its size in pixels and in millimetres (508 × 381) are in
// the exact ratio of pixelsPerInch to 25.4. The frame spans
// MulDiv(pixels, 2540, pixelsPerInch) hundredths of a millimetre from 0, and
// a reader that measures the page as MulDiv(right − left, szlDevice,
// szlMillimeters × 100) gets the page size back exactly for any size and any
// resolution up to 2540 pixels per inch (the rounding error of the frame is
// then below half a pixel).
struct EmfPageGeometry {
    static constexpr int32_t MinPixelsPerInch = 1;
    static constexpr int32_t MaxPixelsPerInch = 2540;
    static constexpr int32_t MaxPagePixels = 100000; // keeps frame and logical units in 32 bits

    int32_t widthPixels = 0;
    int32_t heightPixels = 0;
    int32_t pixelsPerInch = 96;
    RectL frame;
    SizeL devicePixels;
    SizeL deviceMillimeters;
    SizeL deviceMicrometers;
};

// Sizes are clamped into [0, MaxPagePixels]; the resolution is clamped into
// [MinPixelsPerInch, MaxPixelsPerInch].
EmfPageGeometry MakePageGeometry(int32_t widthPixels, int32_t heightPixels, int32_t pixelsPerInch);

} // namespace emf
