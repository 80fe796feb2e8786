/*
 * Feeds DecodeDib with headers and bits that it must refuse, and checks both the refusal and its
 * ErrorKind. Three tables cover header sizes and dimensions, pairings of bit count and
 * compression, and missing or unreadable data; one parameterised test runs them all. Where a row
 * could fail in more than one way, the expected kind also pins which check answers first.
 */
#include "emf/dib/dib.h"
#include "tests/emf/dib/dib_fixtures.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace platform;
using namespace emf;

namespace {

struct MalformedCase {
    std::string name;
    std::vector<uint8_t> bmi;
    std::vector<uint8_t> bits;
    ErrorKind kind;
};

QRV_ROW_PRINTS_NAME(MalformedCase)

HeaderFields Fields(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression = 0) {
    HeaderFields f;
    f.width = width;
    f.height = height;
    f.bitCount = bitCount;
    f.compression = compression;
    return f;
}

std::vector<uint8_t> Header(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression = 0) {
    return InfoHeader(Fields(width, height, bitCount, compression));
}

// Cuts a header short; a count above the current size would pad it with zeros instead.
std::vector<uint8_t> FirstBytes(std::vector<uint8_t> bytes, size_t count) {
    bytes.resize(count);
    return bytes;
}

// Enough for a 1x1 picture at the depths used here, so such a row is not refused for missing bits.
const std::vector<uint8_t> Pixels(64, 0);

std::vector<MalformedCase> HeaderCases() {
    // TooManyPixels has far fewer bits than its 100,000,000 pixels need and still expects
    // Unsupported, so the size limit has to come before the check of the bits' length. INT_MIN has
    // its own row because its negation does not fit in 32 bits.
    return {
        {"EmptyBmi", {}, Pixels, ErrorKind::Truncated},
        {"UnknownHeaderSize", Bytes().u32(20).zeros(16), Pixels, ErrorKind::Unsupported},
        {"HeaderShorterThanItsSize", FirstBytes(Header(1, 1, 24), 30), Pixels, ErrorKind::Truncated},
        {"V5HeaderShorterThanItsSize", FirstBytes(Bytes().u32(124).zeros(120), 100), Pixels,
         ErrorKind::Truncated},
        {"ZeroWidth", Header(0, 1, 24), Pixels, ErrorKind::Malformed},
        {"NegativeWidth", Header(-4, 1, 24), Pixels, ErrorKind::Malformed},
        {"ZeroHeight", Header(1, 0, 24), Pixels, ErrorKind::Malformed},
        {"HeightIntMin", Header(1, INT_MIN, 24), Pixels, ErrorKind::Malformed},
        {"CoreZeroWidth", CoreHeader(0, 1, 24), Pixels, ErrorKind::Malformed},
        {"Core32Bit", CoreHeader(1, 1, 32), Pixels, ErrorKind::Malformed},
        {"TooManyPixels", Header(10000, 10000, 1), Pixels, ErrorKind::Unsupported},
        {"WidthWouldOverflowStride", Header(INT_MAX, -1, 32), Pixels, ErrorKind::Unsupported},
    };
}

std::vector<MalformedCase> KindCases() {
    // The last argument is the compression code: 1 is RLE8, 2 is RLE4, 3 is bit fields and 4 is
    // JPEG. A height of -1 means top-down rows, which RLE8 and JPEG may not have.
    return {
        {"BitCount2", Header(1, 1, 2), Pixels, ErrorKind::Malformed},
        {"BitCount0Uncompressed", Header(1, 1, 0), Pixels, ErrorKind::Malformed},
        {"BitCount64", Header(1, 1, 64), Pixels, ErrorKind::Malformed},
        {"Rle8With4Bits", Header(1, 1, 4, 1), Pixels, ErrorKind::Malformed},
        {"Rle4With8Bits", Header(1, 1, 8, 2), Pixels, ErrorKind::Malformed},
        {"BitFieldsWith8Bits", Header(1, 1, 8, 3), Pixels, ErrorKind::Malformed},
        {"BitFieldsWith24Bits", Header(1, 1, 24, 3), Pixels, ErrorKind::Malformed},
        {"TopDownRle8", Header(1, -1, 8, 1), Pixels, ErrorKind::Malformed},
        {"TopDownJpeg", Header(1, -1, 0, 4), Pixels, ErrorKind::Malformed},
        {"CmykCompression", Header(1, 1, 32, 11), Pixels, ErrorKind::Unsupported},
        {"HugeCompression", Header(1, 1, 32, 0xFFFFFFFF), Pixels, ErrorKind::Unsupported},
    };
}

std::vector<MalformedCase> BitsCases() {
    // Rows are padded to 4 bytes. A 24-bit row of 2 pixels takes 6 bytes, padded to 8, so two rows
    // need 8 + 6 = 14 even without the last padding, and 13 is one too few. The 3x3 picture
    // likewise needs 4 + 4 + 3 = 11 and gets 10.
    return {
        {"BitsMissingARow", Header(2, 2, 24), std::vector<uint8_t>(8, 0), ErrorKind::Truncated},
        {"BitsMissingLastRowPixels", Header(2, 2, 24), std::vector<uint8_t>(13, 0), ErrorKind::Truncated},
        {"NoBits", Header(1, 1, 1), {}, ErrorKind::Truncated},
        {"TopDownBitsShort", Header(3, -3, 8), std::vector<uint8_t>(10, 0), ErrorKind::Truncated},
        {"BitFieldMasksMissing", Header(1, 1, 16, 3), Pixels, ErrorKind::Truncated},
        {"AlphaBitFieldsAlphaMaskMissing", Bytes().add(Header(1, 1, 16, 6)).u32(1).u32(2).u32(3), Pixels,
         ErrorKind::Truncated},
        {"JpegGarbage", Header(1, 1, 0, 4), {1, 2, 3}, ErrorKind::Malformed},
        {"PngGarbage", Header(1, 1, 0, 5), {0x89, 'P', 'N', 'G'}, ErrorKind::Malformed},
        {"JpegNoData", Header(1, 1, 0, 4), {}, ErrorKind::Truncated},
    };
}

class MalformedDibTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDibTest, IsRefused) {
    const MalformedCase& c = GetParam();
    auto image = DecodeDib(c.bmi, c.bits);
    ASSERT_FALSE(image.Ok());
    EXPECT_EQ(image.Error().kind, c.kind) << image.Error().what;
}

// GoogleTest needs these names to be unique within an instantiation and free of spaces and
// punctuation.
std::string CaseName(const ::testing::TestParamInfo<MalformedCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Headers, MalformedDibTest, ::testing::ValuesIn(HeaderCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Kinds, MalformedDibTest, ::testing::ValuesIn(KindCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Bits, MalformedDibTest, ::testing::ValuesIn(BitsCases()), CaseName);

} // namespace
