/*
 * Checks DIBs whose bits are a whole PNG or JPEG file. Sample draws a tiny picture, Encode turns
 * it into file bytes with Qt, and Header describes it with the matching compression code.
 * DecodeDib must give the picture back, within a tolerance for JPEG, and must refuse an image
 * whose size or format contradicts the header. The three tests run for each format in the table.
 */
#include "emf/dib/dib.h"
#include "tests/emf/dib/dib_fixtures.h"
#include "tests/support/row_name.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using namespace emf;

namespace {

struct EmbeddedCase {
    std::string name;
    const char* format;
    // As in a bitmap header: 4 is JPEG, 5 is PNG. It must agree with format, which Qt uses for the
    // encoding.
    uint32_t compression;
    bool withAlpha;
    int tolerance; // per channel: JPEG is lossy
};

QRV_ROW_PRINTS_NAME(EmbeddedCase)

QImage Sample(bool withAlpha) {
    QImage image(4, 3, withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(withAlpha ? qRgba(0, 0, 0, 0) : qRgb(40, 160, 220));
    // One pixel off the background, away from the middle, so a flipped picture shows. With alpha,
    // the channels stay at or below 0x80, as premultiplied colour must. The opaque pixel is close
    // to the background, which keeps JPEG errors small.
    image.setPixel(1, 1, withAlpha ? 0x80402000 : 0xFF40A0E0);
    return image;
}

std::vector<uint8_t> Encode(const QImage& image, const char* format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Keeps the JPEG loss low enough for the tolerance in the table; PNG pixels are exact at any
    // setting.
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(image));
    const QByteArray& bytes = buffer.data();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Header(int width, int height, uint32_t compression, uint32_t imageSize) {
    HeaderFields f;
    f.width = width;
    f.height = height;
    // The embedded file has its own pixel depth, so the header gives 0.
    f.bitCount = 0;
    f.compression = compression;
    f.imageSize = imageSize;
    return InfoHeader(f);
}

// Alpha is compared too, and a difference equal to the tolerance still passes.
bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

class EmbeddedDibTest : public ::testing::TestWithParam<EmbeddedCase> {};

TEST_P(EmbeddedDibTest, DecodesWhatTheHeaderDescribes) {
    const EmbeddedCase& c = GetParam();
    const QImage sample = Sample(c.withAlpha);
    std::vector<uint8_t> data = Encode(sample, c.format);
    // Taken before the padding is added, so the header gives the length of the encoded image
    // alone.
    const uint32_t size = uint32_t(data.size());
    data.resize(data.size() + 16, 0xEE); // bytes beyond ImageSize are not part of the image
    auto image = DecodeDib(Header(4, 3, c.compression, size), data);
    ASSERT_TRUE(image.Ok()) << image.Error().what;
    ASSERT_EQ(image->size(), sample.size());
    EXPECT_EQ(DibHasAlpha(*image), c.withAlpha);
    const std::vector<QRgb> expected = PixelsOf(sample), actual = PixelsOf(*image);
    // Both lists have the same length, since the sizes were asserted equal above.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(Near(actual[i], expected[i], c.tolerance))
            << std::hex << actual[i] << " vs " << expected[i];
}

TEST_P(EmbeddedDibTest, RefusesImageOfAnotherSize) {
    const EmbeddedCase& c = GetParam();
    const std::vector<uint8_t> data = Encode(Sample(c.withAlpha), c.format);
    // The header claims 5 pixels across while the encoded image has 4. The data itself is whole,
    // so the size is the sole reason to refuse.
    auto image = DecodeDib(Header(5, 3, c.compression, 0), data);
    ASSERT_FALSE(image.Ok());
    EXPECT_EQ(image.Error().kind, ErrorKind::Malformed);
}

TEST_P(EmbeddedDibTest, RefusesDataOfTheOtherFormat) {
    const EmbeddedCase& c = GetParam();
    // The dimensions in the header are right this time, so the refusal has to come from the
    // compression code not matching the data.
    const char* other = std::string(c.format) == "png" ? "jpeg" : "png";
    auto image = DecodeDib(Header(4, 3, c.compression, 0), Encode(Sample(false), other));
    EXPECT_FALSE(image.Ok());
}

INSTANTIATE_TEST_SUITE_P(Formats, EmbeddedDibTest,
                         ::testing::Values(EmbeddedCase{"Png", "png", 5, false, 0},
                                           EmbeddedCase{"PngWithAlpha", "png", 5, true, 0},
                                           EmbeddedCase{"Jpeg", "jpeg", 4, false, 12}),
                         [](const auto& info) { return info.param.name; });

} // namespace
