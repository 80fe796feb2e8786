/*
 * Works out the sizes a page header states from a page size and a resolution. The requests are
 * clamped first and the later steps read the clamped values back from the result, so the pixel
 * sizes and the frame agree even when a request was out of range.
 */
#include "emf/recorder/emf_page_geometry.h"

#include <algorithm>

using namespace platform;

namespace emf {

namespace {

// The notional reference screen: 20 × 15 inches, i.e. 508 × 381 mm exactly.
constexpr int32_t ScreenInchesWide = 20;
constexpr int32_t ScreenInchesHigh = 15;
constexpr int32_t MicrometresPerInch = 25400;
constexpr int32_t HundredthsOfMmPerInch = 2540;

} // namespace

EmfPageGeometry MakePageGeometry(int32_t widthPixels, int32_t heightPixels, int32_t pixelsPerInch) {
    EmfPageGeometry geometry;
    geometry.widthPixels = std::clamp(widthPixels, 0, EmfPageGeometry::MaxPagePixels);
    geometry.heightPixels = std::clamp(heightPixels, 0, EmfPageGeometry::MaxPagePixels);
    geometry.pixelsPerInch =
        std::clamp(pixelsPerInch, EmfPageGeometry::MinPixelsPerInch, EmfPageGeometry::MaxPixelsPerInch);
    // Taken after the clamp, so it is at least 1 and the divisions below cannot divide by zero.
    const int32_t dpi = geometry.pixelsPerInch;
    // For example, 816 pixels at 96 per inch give 816 × 2540 / 96 = 21590.
    geometry.frame = {0, 0, MulDiv(geometry.widthPixels, HundredthsOfMmPerInch, dpi),
                      MulDiv(geometry.heightPixels, HundredthsOfMmPerInch, dpi)};
    geometry.devicePixels = {ScreenInchesWide * dpi, ScreenInchesHigh * dpi};
    geometry.deviceMicrometers = {ScreenInchesWide * MicrometresPerInch,
                                  ScreenInchesHigh * MicrometresPerInch};
    geometry.deviceMillimeters = {geometry.deviceMicrometers.cx / 1000, geometry.deviceMicrometers.cy / 1000};
    return geometry;
}

} // namespace emf
