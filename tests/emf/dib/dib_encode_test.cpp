/*
 * Checks the encoder in two ways: by reading its header bytes directly, and by decoding its output
 * and comparing it with the source. Gradient makes the images, and Cases lists them in several Qt
 * formats with the bit count expected for each. The direct check matters because encoder and
 * decoder could share a mistake that a round trip would hide. Two further tests cover a fully
 * transparent image and a null one.
 */
#include "emf/dib/dib.h"
#include "tests/emf/dib/dib_fixtures.h"

#include "emf/format/byte_reader.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace platform;
using namespace emf;

namespace {

struct EncodeCase {
    std::string name;
    // Called inside each test, so the image is made when the test runs and not when the table is
    // registered.
    std::function<QImage()> make;
    int bitCount; // what the encoder should choose
};

QRV_ROW_PRINTS_NAME(EncodeCase)

// Distinct pixels everywhere, so that swapped rows or channels show.
QImage Gradient(int width, int height, QImage::Format format, bool translucent) {
    // Painted in a direct-colour format first, because setPixel on an indexed image takes a table
    // index instead of a colour.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgba(x * 37 % 256, y * 53 % 256, (x + y) * 19 % 256,
                                 translucent ? (x * 7 + y * 11) % 256 : 255));
    // The two resolutions differ so that swapped axes show. They are set before the conversion,
    // which carries them over to the result.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(2835);
    // Monochrome and 8-bit formats lose colours here. The tests compare against this converted
    // image, so that loss does not count against the encoder.
    return image.convertToFormat(format);
}

std::vector<EncodeCase> Cases() {
    // The depth follows the pixels, not the format: 32 bits if some pixel is translucent, else 24.
    // Hence an ARGB image with full alpha, and monochrome or indexed ones, are expected at 24.
    return {
        {"OpaqueRgb32", [] { return Gradient(5, 4, QImage::Format_RGB32, false); }, 24},
        {"OddWidthRgb888", [] { return Gradient(7, 3, QImage::Format_RGB888, false); }, 24},
        {"Argb32AllOpaqueAlpha", [] { return Gradient(3, 3, QImage::Format_ARGB32, false); }, 24},
        {"TranslucentPremultiplied", [] { return Gradient(6, 5, QImage::Format_ARGB32_Premultiplied, true); },
         32},
        {"TranslucentStraightArgb32", [] { return Gradient(3, 2, QImage::Format_ARGB32, true); }, 32},
        {"Monochrome", [] { return Gradient(9, 2, QImage::Format_Mono, false); }, 24},
        {"Indexed8", [] { return Gradient(4, 4, QImage::Format_Indexed8, false); }, 24},
        {"SinglePixel", [] { return Gradient(1, 1, QImage::Format_RGB32, false); }, 24},
    };
}

class EncodeDibTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeDibTest, WritesInfoHeaderWithBottomUpRows) {
    const QImage image = GetParam().make();
    const EncodedDib dib = EncodeDib(image);
    // Asserted first, since the reads below reach byte 32 of the header.
    ASSERT_EQ(dib.header.size(), 40u);
    EXPECT_EQ(ReadU32At(dib.header, 0), 40u);
    EXPECT_EQ(ReadI32At(dib.header, 4), image.width());
    EXPECT_EQ(ReadI32At(dib.header, 8), image.height()); // positive: bottom-up
    // Two 16-bit fields read as one number: the plane count, 1, in the low half and the bit count
    // in the high half. For 24 bits that is 0x00180001.
    EXPECT_EQ(ReadU32At(dib.header, 12), 1u | uint32_t(GetParam().bitCount) << 16);
    EXPECT_EQ(ReadU32At(dib.header, 16), 0u); // BI_RGB
    EXPECT_EQ(ReadI32At(dib.header, 24), image.dotsPerMeterX());
    EXPECT_EQ(ReadI32At(dib.header, 28), image.dotsPerMeterY());
    // Rows round up to 4 bytes. Seven pixels at 24 bits are 168 bits, and (168 + 31) / 32 * 4
    // gives 24 bytes for 21 of colour.
    const size_t stride = (size_t(image.width()) * GetParam().bitCount + 31) / 32 * 4;
    EXPECT_EQ(dib.bits.size(), stride * size_t(image.height()));
}

TEST_P(EncodeDibTest, DecodesToTheSamePixels) {
    const QImage image = GetParam().make();
    const EncodedDib dib = EncodeDib(image);
    // Uses default options, so translucency must be recognised from the alpha bytes themselves.
    auto decoded = DecodeDib(dib.header, dib.bits);
    ASSERT_TRUE(decoded.Ok()) << decoded.Error().what;
    EXPECT_EQ(PixelsOf(*decoded), PixelsOf(image));
    EXPECT_EQ(decoded->dotsPerMeterX(), image.dotsPerMeterX());
    EXPECT_EQ(decoded->dotsPerMeterY(), image.dotsPerMeterY());
}

INSTANTIATE_TEST_SUITE_P(Images, EncodeDibTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(EncodeDibEdgeTest, FullyTransparentImageReadsBackExactlyWhenAlphaIsExact) {
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const EncodedDib dib = EncodeDib(image);
    DibDecodeOptions options;
    // Under Auto an image whose alpha is zero throughout is read as opaque, which would turn this
    // one black. Exact takes the zeros as they are.
    options.alpha = DibAlpha::Exact;
    auto decoded = DecodeDib(dib.header, dib.bits, options);
    ASSERT_TRUE(decoded.Ok()) << decoded.Error().what;
    EXPECT_EQ(PixelsOf(*decoded), PixelsOf(image));
}

TEST(EncodeDibEdgeTest, NullImageGivesNothing) {
    // A null image has no size to describe, so both parts stay empty; there is not even a header.
    const EncodedDib dib = EncodeDib(QImage());
    EXPECT_TRUE(dib.header.empty());
    EXPECT_TRUE(dib.bits.empty());
}

} // namespace
