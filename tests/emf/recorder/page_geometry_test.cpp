/*
 * Checks that a page size in pixels survives being stored in a header as physical measures.
 * MakePageGeometry turns pixels and dpi into a frame and a reference device, HeaderFrom puts these
 * where a reader looks, and EmfPixelWidth and EmfPixelHeight turn them back into pixels. The last
 * test does the same with a page that was really recorded.
 */
#include "emf/format/emf_header.h"
#include "emf/recorder/emf_page_geometry.h"
#include "tests/emf/recorder/emf_test_reader.h"
#include "tests/emf/recorder/recorder_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace platform;
using namespace emf;

namespace {

// A header as a reader sees it, from the geometry the recorder states.
EmfHeader HeaderFrom(const EmfPageGeometry& geometry) {
    // The micrometre size is not copied, so the round trip rests on the frame, the device pixels
    // and the whole millimetres.
    EmfHeader header;
    header.frame = geometry.frame;
    header.devicePixels = geometry.devicePixels;
    header.deviceMillimeters = geometry.deviceMillimeters;
    return header;
}

// Every size up to a few thousand pixels, and some larger ones, at one
// resolution per case.
std::vector<int> SizesToCheck() {
    // The frame is kept in hundredths of a millimetre, so rounding can go wrong at one size and be
    // right at the next. Hence the unbroken run from 0 to 5000.
    std::vector<int> sizes;
    for (int pixels = 0; pixels <= 5000; ++pixels)
        sizes.push_back(pixels);
    for (int pixels : {7016, 9999, 32767, 65536, 99999, EmfPageGeometry::MaxPagePixels})
        sizes.push_back(pixels);
    return sizes;
}

class PageSizeRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(PageSizeRoundTrip, ReaderMeasuresTheSizeThePageWasCreatedAt) {
    const int dpi = GetParam();
    for (int pixels : SizesToCheck()) {
        // The height is one more than the width, so mixed-up axes would fail. At the largest size
        // that extra pixel goes over the limit and is clamped, which the min below allows for.
        const EmfHeader header = HeaderFrom(MakePageGeometry(pixels, pixels + 1, dpi));
        ASSERT_EQ(EmfPixelWidth(header), pixels);
        ASSERT_EQ(EmfPixelHeight(header), std::min(pixels + 1, EmfPageGeometry::MaxPagePixels));
    }
}

TEST_P(PageSizeRoundTrip, ReferenceDeviceIsConsistentWithTheResolution) {
    const int dpi = GetParam();
    // Both sides are multiplied out to whole numbers, which avoids floating point: 960 pixels over
    // 254 mm at 96 dpi gives 960 × 254 = 254 × 96 × 10 = 243840. The 64-bit casts keep the
    // products from overflowing.
    const EmfPageGeometry geometry = MakePageGeometry(100, 100, dpi);
    // pixels / millimetres == dpi / 25.4 exactly, and micrometres agree.
    EXPECT_EQ(int64_t(geometry.devicePixels.cx) * 254, int64_t(geometry.deviceMillimeters.cx) * dpi * 10);
    EXPECT_EQ(int64_t(geometry.devicePixels.cy) * 254, int64_t(geometry.deviceMillimeters.cy) * dpi * 10);
    EXPECT_EQ(geometry.deviceMicrometers.cx, geometry.deviceMillimeters.cx * 1000);
    EXPECT_EQ(geometry.deviceMicrometers.cy, geometry.deviceMillimeters.cy * 1000);
}

// 2540 dpi is the tightest case: a pixel is 25.4 / 2540 = 0.01 mm, a single frame unit.
INSTANTIATE_TEST_SUITE_P(Resolutions, PageSizeRoundTrip,
                         ::testing::Values(1, 72, 96, 120, 144, 150, 200, 300, 600, 1200, 2400, 2540));

TEST(PageSizeRoundTrip, OutOfRangeInputsAreClamped) {
    const EmfPageGeometry negative = MakePageGeometry(-5, -1, 0);
    EXPECT_EQ(negative.widthPixels, 0);
    EXPECT_EQ(negative.pixelsPerInch, EmfPageGeometry::MinPixelsPerInch);
    const EmfPageGeometry huge = MakePageGeometry(INT32_MAX, 10, 1000000);
    EXPECT_EQ(huge.widthPixels, EmfPageGeometry::MaxPagePixels);
    EXPECT_EQ(huge.pixelsPerInch, EmfPageGeometry::MaxPixelsPerInch);
    // The largest page at the highest resolution must still read back exactly, not just be
    // clamped.
    EXPECT_EQ(EmfPixelWidth(HeaderFrom(huge)), EmfPageGeometry::MaxPagePixels);
}

// The whole road: a recorded page loads back at the size it was opened at.
class RecordedPageSize : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(RecordedPageSize, MetafileMeasuresItsCreatedSize) {
    const auto [width, height, dpi] = GetParam();
    // The line runs past the 1 × 1 and 0 × 0 pages, so the measured size has to come from the page
    // and not from the ink.
    const TMetafile page = RecordPage(
        width, height, [](QPainter& painter) { painter.drawLine(0, 0, 10, 10); }, dpi);
    ASSERT_FALSE(page.Empty());
    EXPECT_TRUE(ValidateEmf(page.Bytes()).Ok());
    EXPECT_EQ(page.Width(), width);
    EXPECT_EQ(page.Height(), height);
}

INSTANTIATE_TEST_SUITE_P(PaperSizes, RecordedPageSize,
                         ::testing::Values(std::make_tuple(794, 1123, 96),  // A4 on a 96 dpi screen
                                           std::make_tuple(816, 1056, 96),  // Letter
                                           std::make_tuple(992, 1403, 120), // A4 at 120 dpi
                                           std::make_tuple(1190, 1684, 144), std::make_tuple(2480, 3508, 300),
                                           std::make_tuple(1, 1, 96), std::make_tuple(0, 0, 96)));

} // namespace
