/*
 * Decodes small hand-written DIBs and compares them pixel by pixel. Each DecodeCase pairs header
 * and bit bytes with the picture expected; helpers build the headers, and four functions supply
 * the cases by kind of storage. One parameterised test runs them all, copying the case's options
 * to DecodeDib and then checking size, pixels, alpha and image format. A separate test reads a
 * header alone through ReadDibInfo.
 */
#include "emf/dib/dib.h"
#include "tests/emf/dib/dib_fixtures.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace platform;
using namespace emf;

namespace {

// Pixels are 0xAARRGGBB. T has zero alpha as well as zero colour, and stands for pixels the data
// leaves unpainted.
constexpr QRgb R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, K = 0xFF000000, T = 0;

struct DecodeCase {
    std::string name;
    // The header with whatever follows it before the bits: a colour table, palette indices or
    // channel masks.
    std::vector<uint8_t> bmi;
    std::vector<uint8_t> bits;
    int width;
    // Height of the decoded image, always positive here. It differs from the header's when that is
    // negative, or when a band supplies fewer rows.
    int height;
    std::vector<QRgb> pixels; // premultiplied, top row first
    DibColorUsage usage = DibColorUsage::RgbColors;
    DibAlpha alpha = DibAlpha::Auto;
    std::vector<QRgb> palette = {};
    // Zero leaves the number of rows to the header; another value says how many rows the bits
    // hold.
    uint32_t scanCount = 0;
};

QRV_ROW_PRINTS_NAME(DecodeCase)

HeaderFields Fields(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression = 0,
                    uint32_t colorUsed = 0) {
    // Fields not named keep the defaults of HeaderFields. A negative height means the top row is
    // stored first.
    HeaderFields f;
    f.width = width;
    f.height = height;
    f.bitCount = bitCount;
    f.compression = compression;
    f.colorUsed = colorUsed;
    return f;
}

HeaderFields Sized(HeaderFields f, uint32_t headerSize, std::array<uint32_t, 4> masks) {
    // For headers longer than 40 bytes, which have room for the masks inside; with a 40-byte
    // header the cases append them after it.
    f.headerSize = headerSize;
    f.masks = masks;
    return f;
}

Bytes Rgb3Table(HeaderFields f) {
    // Index 0 is red, 1 green and 2 blue. An index of 3 or more lies outside the table, which some
    // cases use on purpose.
    return InfoHeader(f).quad(R).quad(G).quad(B);
}

// Masks in the order red, green, blue, alpha; a zero alpha mask means the pixels carry none.
const std::array<uint32_t, 4> Masks565 = {0xF800, 0x07E0, 0x001F, 0};
const std::array<uint32_t, 4> Masks555 = {0x7C00, 0x03E0, 0x001F, 0};
const std::array<uint32_t, 4> Masks8888 = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};

// Rows are padded to 4 bytes and, with a positive height, stored bottom first. In the first case
// 0xA0 begins with bits 101, giving W K W for the lower row, and 0x40 with 010, giving K W K for
// the upper one. At 4 bits, 0x12 0x50 holds indices 1, 2 and 5, and 5 is past the table, so it is
// black.
std::vector<DecodeCase> UncompressedCases() {
    // Colour stored with alpha counts as premultiplied already: 10 20 30 80 becomes 0x80302010
    // unchanged, while in FF 40 00 40 the blue of FF is held down to the alpha, 0x40. When all
    // alpha bytes are 0, Auto treats the image as opaque and Exact as transparent. A band of 2
    // rows from a bitmap 4 high gives an image 2 high, and 9 rows asked of a one-row bitmap give
    // one.
    return {
        {"Rgb1BottomUp",
         InfoHeader(Fields(3, 2, 1)).quad(K).quad(W),
         {0xA0, 0, 0, 0, 0x40, 0, 0, 0},
         3,
         2,
         {K, W, K, W, K, W}},
        {"Rgb4IndexBeyondColorUsedIsBlack",
         Rgb3Table(Fields(3, 1, 4, 0, 3)),
         {0x12, 0x50, 0, 0},
         3,
         1,
         {G, B, K}},
        {"Rgb8TableShorterThanHeaderSays",
         InfoHeader(Fields(2, 1, 8)).quad(R).quad(G),
         {1, 200, 0, 0},
         2,
         1,
         {G, K}},
        {"Rgb24RowsPadded",
         InfoHeader(Fields(2, 2, 24)),
         {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0},
         2,
         2,
         {G, W, B, R}},
        {"Rgb24TopDown",
         InfoHeader(Fields(2, -2, 24)),
         {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0},
         2,
         2,
         {B, R, G, W}},
        {"Rgb24LastRowUnpadded", InfoHeader(Fields(1, 2, 24)), {0, 0, 0xFF, 0, 0xFF, 0, 0}, 1, 2, {B, R}},
        {"Rgb16Is555", InfoHeader(Fields(2, 1, 16)), {0x00, 0x7C, 0xE0, 0x03}, 2, 1, {R, G}},
        {"Rgb32ZeroAlphaIsOpaque",
         InfoHeader(Fields(2, 1, 32)),
         {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0},
         2,
         1,
         {0xFF302010, 0xFF605040}},
        {"Rgb32ZeroAlphaExactIsTransparent",
         InfoHeader(Fields(2, 1, 32)),
         {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0},
         2,
         1,
         {T, T},
         DibColorUsage::RgbColors,
         DibAlpha::Exact},
        {"Rgb32AlphaPremultipliedAndClamped",
         InfoHeader(Fields(2, 1, 32)),
         {0x10, 0x20, 0x30, 0x80, 0xFF, 0x40, 0x00, 0x40},
         2,
         1,
         {0x80302010, 0x40004040}},
        {"Rgb32AlphaIgnored",
         InfoHeader(Fields(2, 1, 32)),
         {0x10, 0x20, 0x30, 0x80, 0xFF, 0x40, 0x00, 0x40},
         2,
         1,
         {0xFF302010, 0xFF0040FF},
         DibColorUsage::RgbColors,
         DibAlpha::Ignore},
        {"BandOfBottomUpScans",
         InfoHeader(Fields(1, 4, 24)),
         {0, 0, 0xFF, 0, 0, 0xFF, 0},
         1,
         2,
         {G, R},
         DibColorUsage::RgbColors,
         DibAlpha::Auto,
         {},
         2},
        {"BandOfTopDownScans",
         InfoHeader(Fields(1, -4, 24)),
         {0, 0, 0xFF, 0, 0, 0xFF, 0},
         1,
         2,
         {R, G},
         DibColorUsage::RgbColors,
         DibAlpha::Auto,
         {},
         2},
        {"BandLongerThanBitmap",
         InfoHeader(Fields(1, 1, 24)),
         {0, 0, 0xFF},
         1,
         1,
         {R},
         DibColorUsage::RgbColors,
         DibAlpha::Auto,
         {},
         9},
    };
}

// Channels of other widths are scaled to 8 bits and rounded. A 5-bit blue of 16 gives 16 * 255 /
// 31 = 131.6, so 0x84. A 10-bit green of 512 gives 512 * 255 / 1023 = 127.6, so 0x80.
std::vector<DecodeCase> BitFieldCases() {
    // In the 4444 case the pixel is 0x8F00: alpha 8 of 15 becomes 0x88, and full red comes out no
    // higher than that. Masks in a long header count only with bit-field compression, so the V5
    // case with compression 0 reads plain bytes despite its 565 masks. A used alpha mask over zero
    // alpha still gives an opaque pixel.
    return {
        {"BitFields565AfterHeader",
         InfoHeader(Fields(3, 1, 16, 3)).u32(0xF800).u32(0x07E0).u32(0x001F),
         {0x00, 0xF8, 0xE0, 0x07, 0x10, 0x00, 0, 0},
         3,
         1,
         {R, G, 0xFF000084}},
        {"BitFields32TenBitChannels",
         InfoHeader(Fields(1, 1, 32, 3)).u32(0x3FF00000).u32(0x000FFC00).u32(0x3FF),
         {0x00, 0x00, 0xF8, 0x3F},
         1,
         1,
         {0xFFFF8000}},
        {"AlphaBitFields4444",
         InfoHeader(Fields(1, 1, 16, 6)).u32(0x0F00).u32(0x00F0).u32(0x000F).u32(0xF000),
         {0x00, 0x8F, 0, 0},
         1,
         1,
         {0x88880000}},
        {"Header52MasksInside",
         InfoHeader(Sized(Fields(1, 1, 16, 3), 52, Masks565)),
         {0x1F, 0, 0, 0},
         1,
         1,
         {B}},
        {"Header56AlphaMask",
         InfoHeader(Sized(Fields(1, 1, 32, 3), 56, Masks8888)),
         {0x00, 0x00, 0x40, 0x40},
         1,
         1,
         {0x40400000}},
        {"V4BitFields", InfoHeader(Sized(Fields(1, 1, 16, 3), 108, Masks555)), {0x1F, 0, 0, 0}, 1, 1, {B}},
        {"V5Rgb32IgnoresHeaderMasks",
         InfoHeader(Sized(Fields(1, 1, 32, 0), 124, Masks565)),
         {1, 2, 3, 0},
         1,
         1,
         {0xFF030201}},
        {"V5BitFieldsZeroAlphaIsOpaque",
         InfoHeader(Sized(Fields(1, -1, 32, 3), 124, Masks8888)),
         {1, 2, 3, 0},
         1,
         1,
         {0xFF030201}},
    };
}

// Core headers have colour tables of three bytes, blue first: 0 0 FF is red and FF 0 0 is blue, so
// the bits 01 give red, then blue.
std::vector<DecodeCase> CoreAndPaletteCases() {
    // With PaletteIndices the table holds 16-bit palette positions, so a pixel goes through two
    // lookups. In the logical case pixel 0 finds entry 1, which is green in the palette {B, G}.
    // Position 300 is outside the system palette and gives black. PalIndices skips the table: 0xC4
    // is positions 12 and 4 directly.
    return {
        {"Core1BitRgbTriples",
         CoreHeader(2, 1, 1).add({0, 0, 0xFF, 0xFF, 0, 0}),
         {0x40, 0, 0, 0},
         2,
         1,
         {R, B}},
        {"Core24Bit", CoreHeader(1, 1, 24), {0, 0xFF, 0, 0}, 1, 1, {G}},
        {"PaletteIndicesIntoSystemPalette",
         InfoHeader(Fields(3, 1, 8, 0, 3)).u16(13).u16(9).u16(300),
         {0, 1, 2, 0},
         3,
         1,
         {R, 0xFFA6CAF0, K},
         DibColorUsage::PaletteIndices},
        {"PaletteIndicesIntoLogicalPalette",
         InfoHeader(Fields(2, 1, 1)).u16(1).u16(0),
         {0x40, 0, 0, 0},
         2,
         1,
         {G, B},
         DibColorUsage::PaletteIndices,
         DibAlpha::Auto,
         {B, G}},
        {"PalIndicesNeedNoTable",
         InfoHeader(Fields(2, 1, 4)),
         {0xC4, 0, 0, 0},
         2,
         1,
         {0xFF808080, 0xFF000080},
         DibColorUsage::PalIndices},
    };
}

// Rows fill from the bottom. In the first case 3 1 paints three greens; 0 0 ends the row; 0 3
// copies indices 0, 1, 2 and skips a padding byte; 1 0 adds a red. After the next row end, 0 2 1 0
// moves one pixel right, 2 2 paints two blues and 0 1 ends the bitmap. Pixels passed over stay
// transparent.
std::vector<DecodeCase> RleCases() {
    // A delta upwards keeps the column: after one pixel at the lower left, 0 2 0 1 continues at
    // column 1 of the upper row. Runs stop at the row's end, and a copy that promises 5 indices
    // but has 2 paints those 2. At 4 bits a run alternates its two nibbles, and 5 copied nibbles
    // take 3 bytes plus one of padding.
    return {
        {"Rle8RunsAbsoluteEndOfLineDelta",
         Rgb3Table(Fields(4, 3, 8, 1, 3)),
         {3, 1, 0, 0, 0, 3, 0, 1, 2, 0, 1, 0, 0, 0, 0, 2, 1, 0, 2, 2, 0, 1},
         4,
         3,
         {T, B, B, T, R, G, B, R, G, G, G, T}},
        {"Rle8DeltaUpAndNoEndMark",
         Rgb3Table(Fields(2, 2, 8, 1, 3)),
         {1, 0, 0, 2, 0, 1, 1, 1},
         2,
         2,
         {T, G, R, T}},
        {"Rle8RunClippedAtRowEnd", Rgb3Table(Fields(2, 1, 8, 1, 3)), {5, 1, 0, 1}, 2, 1, {G, G}},
        {"Rle8AbsoluteRunCutShort", Rgb3Table(Fields(3, 1, 8, 1, 3)), {0, 5, 2, 1}, 3, 1, {B, G, T}},
        {"Rle4NibblesAlternate", Rgb3Table(Fields(5, 1, 4, 2, 3)), {5, 0x12, 0, 1}, 5, 1, {G, B, G, B, G}},
        {"Rle4AbsoluteOddPadded",
         Rgb3Table(Fields(5, 2, 4, 2, 3)),
         {0, 5, 0x01, 0x21, 0x00, 0x00, 0, 0, 2, 0x22, 0, 1},
         5,
         2,
         {B, B, T, T, T, R, G, B, G, R}},
    };
}

class DecodeDibTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeDibTest, GivesExpectedPixels) {
    const DecodeCase& c = GetParam();
    DibDecodeOptions options;
    options.usage = c.usage;
    options.alpha = c.alpha;
    options.logicalPalette = c.palette;
    options.scanCount = c.scanCount;
    auto image = DecodeDib(c.bmi, c.bits, options);
    // The image may be read only after a success, so a refusal ends the test here with its
    // message.
    ASSERT_TRUE(image.Ok()) << image.Error().what;
    ASSERT_EQ(image->size(), QSize(c.width, c.height));
    EXPECT_EQ(PixelsOf(*image), c.pixels);
    // Derived from the expected pixels, so a case need not state it. One pixel with alpha below
    // 255 is enough, including one an RLE stream left unpainted.
    const bool translucent =
        std::any_of(c.pixels.begin(), c.pixels.end(), [](QRgb p) { return qAlpha(p) != 255; });
    EXPECT_EQ(DibHasAlpha(*image), translucent);
    // An opaque result must come in the format without alpha, even if the source had an alpha
    // channel.
    EXPECT_EQ(image->format(), translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// GoogleTest puts this in the test's name, so each must be unique within its group and made of
// letters, digits or underscores.
std::string CaseName(const ::testing::TestParamInfo<DecodeCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Uncompressed, DecodeDibTest, ::testing::ValuesIn(UncompressedCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(BitFields, DecodeDibTest, ::testing::ValuesIn(BitFieldCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(CoreAndPalettes, DecodeDibTest, ::testing::ValuesIn(CoreAndPaletteCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Rle, DecodeDibTest, ::testing::ValuesIn(RleCases()), CaseName);

TEST(ReadDibInfoTest, ReportsHeaderWithoutBits) {
    // Asks for 1000 colours at 8 bits and a negative height, so the count must be limited and the
    // sign turned into topDown.
    HeaderFields f = Sized(Fields(7, -5, 8, 0, 1000), 124, {});
    // Passes the header alone, with neither a colour table nor bits after it; describing the
    // bitmap must not need them.
    auto info = ReadDibInfo(InfoHeader(f).data());
    ASSERT_TRUE(info.Ok()) << info.Error().what;
    EXPECT_EQ(info->width, 7);
    EXPECT_EQ(info->height, 5);
    EXPECT_TRUE(info->topDown);
    EXPECT_EQ(info->colorCount, 256u); // clamped to what 8 bits can index
    // Seven pixels of one byte each, rounded up to a multiple of 4.
    EXPECT_EQ(info->stride, 8u);
}

} // namespace
