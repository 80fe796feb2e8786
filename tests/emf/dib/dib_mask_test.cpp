/*
 * Checks that DecodeDibMask turns a 1-bit DIB into an Alpha8 image whose set bits are 255, and
 * that it refuses an 8-bit DIB and short data. The pictures are 3 pixels wide, so a row uses the
 * top three bits of its first byte and is padded to 4 bytes.
 */
#include "emf/dib/dib.h"
#include "tests/emf/dib/dib_fixtures.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace emf;

namespace {

HeaderFields MaskFields(int32_t height, uint16_t bitCount) {
    HeaderFields f;
    f.width = 3;
    f.height = height;
    f.bitCount = bitCount;
    return f;
}

std::vector<uint8_t> MaskValues(const QImage& mask) {
    std::vector<uint8_t> values;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            values.push_back(mask.constScanLine(y)[x]);
    return values;
}

// The bits decide, not the colours: this table maps 0 to white and 1 to black.
TEST(DecodeDibMaskTest, SetBitsAreOpaqueWhateverTheColours) {
    const Bytes bmi = InfoHeader(MaskFields(2, 1)).quad(0xFFFFFFFF).quad(0xFF000000);
    // 0xA0 is 1010 0000 and gives 1 0 1, while 0x40 gives 0 1 0. A positive height stores the
    // bottom row first, so 0x40 comes out on top.
    auto mask = DecodeDibMask(bmi.data(), std::vector<uint8_t>{0xA0, 0, 0, 0, 0x40, 0, 0, 0});
    ASSERT_TRUE(mask.Ok()) << mask.Error().what;
    EXPECT_EQ(mask->format(), QImage::Format_Alpha8);
    EXPECT_EQ(MaskValues(*mask), (std::vector<uint8_t>{0, 255, 0, 255, 0, 255}));
}

TEST(DecodeDibMaskTest, TopDownRowsKeepTheirOrder) {
    // The last row may leave out its padding, so 4 + 1 bytes are enough.
    auto mask =
        DecodeDibMask(InfoHeader(MaskFields(-2, 1)).data(), std::vector<uint8_t>{0xA0, 0, 0, 0, 0x40});
    ASSERT_TRUE(mask.Ok()) << mask.Error().what;
    EXPECT_EQ(MaskValues(*mask), (std::vector<uint8_t>{255, 0, 255, 0, 255, 0}));
}

TEST(DecodeDibMaskTest, RefusesColourBitmapsAndShortBits) {
    EXPECT_EQ(DecodeDibMask(InfoHeader(MaskFields(1, 8)).data(), std::vector<uint8_t>(4, 0)).Error().kind,
              ErrorKind::Unsupported);
    EXPECT_EQ(DecodeDibMask(InfoHeader(MaskFields(2, 1)).data(), std::vector<uint8_t>(4, 0)).Error().kind,
              ErrorKind::Truncated);
}

} // namespace
