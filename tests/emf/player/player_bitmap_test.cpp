// Bitmap records: each blit kind and the common raster operations, drawn
// over a red backdrop.
#include "emf/dib/dib.h"
#include "emf/player/emf_player.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace emf;

namespace {

using namespace playertest;
using T = EmfRecordType;

// A 2 x 2 picture: blue, green / black, white (top row first).
QImage Quad() {
    // Four different colours, so a flip or a quarter turn moves blue to another quadrant. Drawn
    // over the 100 x 100 page, each pixel covers a 50 x 50 quarter centred on 25 or 75, which is
    // where the orientation cases look.
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 255));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 0));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    return image;
}

// One colour throughout, so the result at a checked point depends on the raster operation and not
// on how the 4 x 4 pixels are scaled.
QImage Solid(QColor color) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// `draw` is a plain function pointer, so the lambdas in the table can't capture anything; whatever
// a case needs it must build itself.
struct BlitCase {
    const char* name;
    void (*draw)(EmfWriter&);
    QColor left, right; // at (25, 50) inside the blit and (75, 50) outside it
};
QRV_ROW_PRINTS_NAME(BlitCase)

const QRect LeftHalf(0, 0, 50, 100);

// The expected left colours are the source combined bit by bit with the red backdrop. SrcInvert,
// for example, takes yellow FFFF00 xor red FF0000, which gives green 00FF00, and NotSrcCopy turns
// blue 0000FF into yellow FFFF00. The half alpha blend gives blue 255 * 128 / 255 = 128 and leaves
// red at 127.
const BlitCase BlitCases[] = {
    {"StretchDibitsCopy", [](EmfWriter& w) { w.StretchDiBits(LeftHalf, Solid(Qt::blue)); }, Qt::blue,
     Qt::red},
    {"StretchDibitsNotSrcCopy", [](EmfWriter& w) { w.StretchDiBits(LeftHalf, Solid(Qt::blue), 0x00330008); },
     Qt::yellow, Qt::red},
    {"BitBltSrcAnd", [](EmfWriter& w) { w.Blt(T::BitBlt, LeftHalf, Solid(Qt::magenta), 0x008800C6); },
     Qt::red, Qt::red},
    {"BitBltSrcPaint", [](EmfWriter& w) { w.Blt(T::BitBlt, LeftHalf, Solid(Qt::blue), 0x00EE0086); },
     Qt::magenta, Qt::red},
    {"BitBltSrcInvert", [](EmfWriter& w) { w.Blt(T::BitBlt, LeftHalf, Solid(Qt::yellow), 0x00660046); },
     Qt::green, Qt::red},
    {"StretchBltCopy", [](EmfWriter& w) { w.Blt(T::StretchBlt, LeftHalf, Solid(Qt::green), 0x00CC0020); },
     Qt::green, Qt::red},
    {"MergeCopyAndsWithBrush",
     [](EmfWriter& w) {
         // This operation ands the source with the brush and ignores the backdrop: white and cyan
         // give cyan. The brush must be selected before the blit, or the backdrop's red one would
         // be used.
         w.Brush(1, 0, Rgb(0, 255, 255)).Select(1).Blt(T::BitBlt, LeftHalf, Solid(Qt::white), 0x00C000CA);
     },
     Qt::cyan, Qt::red},
    {"PatCopy", [](EmfWriter& w) { w.Select(Stock(4)).Blt(T::BitBlt, LeftHalf, {}, 0x00F00021); }, Qt::black,
     Qt::red},
    {"Blackness", [](EmfWriter& w) { w.Blt(T::BitBlt, LeftHalf, {}, 0x00000042); }, Qt::black, Qt::red},
    {"Whiteness", [](EmfWriter& w) { w.Blt(T::BitBlt, LeftHalf, {}, 0x00FF0062); }, Qt::white, Qt::red},
    {"DstInvert", [](EmfWriter& w) { w.Blt(T::BitBlt, LeftHalf, {}, 0x00550009); }, Qt::cyan, Qt::red},
    {"AlphaBlendConstantHalf",
     [](EmfWriter& w) { w.Blt(T::AlphaBlend, LeftHalf, Solid(Qt::blue), 128u << 16); }, QColor(127, 0, 128),
     Qt::red},
    {"TransparentBltKeysOutColour",
     [](EmfWriter& w) {
         // Each source pixel covers 25 x 25 page pixels, so the green one ends before x = 25 and y
         // = 25. Both checked points fall on blue, the key colour, and must still show the red
         // backdrop.
         QImage image = Solid(Qt::blue);
         image.setPixel(0, 0, qRgb(0, 255, 0));
         w.Blt(T::TransparentBlt, QRect(0, 0, 100, 100), image, Rgb(0, 0, 255));
     },
     Qt::red, Qt::red},
};

// The plain TEST(Blits, ...) cases further down share this name but not this fixture; they have no
// parameter to read.
class Blits : public ::testing::TestWithParam<BlitCase> {};

TEST_P(Blits, CombineWithTheBackdrop) {
    EmfWriter w;
    // The backdrop fills the page with no outline. Index 7 keeps the low object indexes free for
    // the cases, such as the brush at 1 in MergeCopyAndsWithBrush. The null pen and red brush stay
    // selected when the case draws.
    w.Select(Stock(8)).Brush(7, 0, Rgb(255, 0, 0)).Select(7).Rect(0, 0, 100, 100);
    GetParam().draw(w);
    PlaybackReport report;
    QImage image = Render(w.Finish(), QSize(100, 100), &report);
    EXPECT_TRUE(report.Clean());
    EXPECT_TRUE(Near(image.pixel(25, 50), GetParam().left, 12))
        << QColor(image.pixel(25, 50)).name().toStdString();
    EXPECT_TRUE(Near(image.pixel(75, 50), GetParam().right, 12))
        << QColor(image.pixel(75, 50)).name().toStdString();
}

// The row's name becomes part of the test's name, so it must be unique in the table and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Player, Blits, ::testing::ValuesIn(BlitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct OrientationCase {
    const char* name;
    void (*draw)(EmfWriter&);
    QPoint blue; // where the top-left (blue) pixel of the picture lands
};
QRV_ROW_PRINTS_NAME(OrientationCase)

const OrientationCase OrientationCases[] = {
    {"Upright",
     [](EmfWriter& w) {
         w.StretchDiBits({0, 0, 100, 100}, Quad());
     },
     {25, 25}},
    {"MirroredHorizontally",
     [](EmfWriter& w) {
         // A negative width starts at x = 100 and runs left, so the picture's left column covers
         // 100 down to 50 and blue is centred on x = 75.
         w.StretchDiBits({100, 0, -100, 100}, Quad());
     },
     {75, 25}},
    {"MirroredVertically",
     [](EmfWriter& w) {
         w.StretchDiBits({0, 100, 100, -100}, Quad());
     },
     {25, 75}},
    {"ParallelogramUpright",
     [](EmfWriter& w) {
         w.PlgBlt({0, 0}, {100, 0}, {0, 100}, Quad());
     },
     {25, 25}},
    {"ParallelogramTurnedQuarter",
     [](EmfWriter& w) {
         // The picture's x axis runs down the page and its y axis runs left. Blue's centre lies a
         // quarter along both: (100, 0) + (0, 25) + (-25, 0) = (75, 25).
         w.PlgBlt({100, 0}, {100, 100}, {0, 0}, Quad());
     },
     {75, 25}},
    {"ParallelogramMirrored",
     [](EmfWriter& w) {
         // The upper-left corner is at the bottom of the page and the lower-left one at the top,
         // so rows run upwards: (0, 100) + (25, 0) + (0, -25) = (25, 75).
         w.PlgBlt({0, 100}, {100, 100}, {0, 0}, Quad());
     },
     {25, 75}},
};

class Orientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(Orientation, KeepsRowsInOrder) {
    EmfWriter w;
    GetParam().draw(w);
    PlaybackReport report;
    QImage image = Render(w.Finish(), QSize(100, 100), &report);
    EXPECT_TRUE(report.Clean());
    EXPECT_TRUE(Near(image.pixel(GetParam().blue), Qt::blue))
        << QColor(image.pixel(GetParam().blue)).name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Player, Orientation, ::testing::ValuesIn(OrientationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A source rectangle reaching past the bitmap draws the bitmap at the
// record's scale into the part of the destination it overlaps.
TEST(Blits, SourcePastTheBitmapIsNotStretchedOverTheDestination) {
    EmfWriter w;
    // Four source pixels over 100 page pixels make a scale of 25. Source y counts from the bottom,
    // so the 2 x 2 bitmap fills the lower-left 50 x 50 pixels and its blue pixel covers x 0 to 25,
    // y 50 to 75.
    w.StretchDiBits(QRect(0, 0, 100, 100), Quad(), 0x00CC0020, QRect(0, 0, 4, 4));
    QImage image = Render(w.Finish());
    EXPECT_TRUE(Near(image.pixel(12, 62), Qt::blue)) << QColor(image.pixel(12, 62)).name().toStdString();
    // This white is the bitmap's own lower-right pixel. The two points after it lie outside the
    // bitmap; had it been stretched over the whole page, (25, 25) would be blue.
    EXPECT_TRUE(Near(image.pixel(37, 87), Qt::white));
    EXPECT_TRUE(Near(image.pixel(25, 25), Qt::white));
    EXPECT_TRUE(Near(image.pixel(75, 75), Qt::white));
}

// The bits hold scan lines 1 and 2 of a 4-line bitmap: blue over red.
TEST(Blits, SetDibitsToDeviceDrawsItsBandOfScanLines) {
    QImage band(4, 2, QImage::Format_RGB32);
    band.fill(Qt::red);
    for (int x = 0; x < 4; ++x)
        band.setPixel(x, 0, qRgb(0, 0, 255)); // the top row: scan line 2
    // A 4 x 4 page played into 40 x 40 pixels gives each scan line a band 10 pixels high.
    EmfWriter w(QSize(4, 4));
    w.SetDiBitsToDevice(QPoint(0, 0), band, 4, 1);
    PlaybackReport report;
    QImage image = Render(w.Finish(), QSize(40, 40), &report);
    EXPECT_TRUE(report.Clean());
    EXPECT_TRUE(Near(image.pixel(20, 5), Qt::white));
    EXPECT_TRUE(Near(image.pixel(20, 15), Qt::blue)) << QColor(image.pixel(20, 15)).name().toStdString();
    EXPECT_TRUE(Near(image.pixel(20, 25), Qt::red));
    EXPECT_TRUE(Near(image.pixel(20, 35), Qt::white));
}

// Complements the table's keyed case by looking inside the 25 x 25 green block, which must be
// painted, as well as at a keyed pixel over the bare page.
TEST(Blits, TransparentBltKeepsOtherColours) {
    EmfWriter w;
    QImage image = Solid(Qt::blue);
    image.setPixel(0, 0, qRgb(0, 255, 0));
    w.Blt(T::TransparentBlt, QRect(0, 0, 100, 100), image, Rgb(0, 0, 255));
    QImage out = Render(w.Finish());
    EXPECT_TRUE(Near(out.pixel(10, 10), Qt::green));
    EXPECT_TRUE(Near(out.pixel(60, 60), Qt::white));
}

// Pixels that RLE data skips are left undrawn by a plain copy: the bottom row
// holds two blue pixels and ends its line early, then the bitmap ends; the
// rest shows the red below.
TEST(Blits, RleSkippedPixelsLeaveTheBackdrop) {
    // The codes are a run of two pixels of index 1, end of line, end of bitmap. Index 0 is green,
    // so a decoder that filled skipped pixels with it would show green instead of the backdrop.
    const EncodedDib dib = Rle8Dib(QSize(4, 2), {Qt::green, Qt::blue}, {2, 1, 0, 0, 0, 1});
    EmfWriter w;
    w.Select(Stock(8)).Brush(7, 0, Rgb(255, 0, 0)).Select(7).Rect(0, 0, 100, 100);
    // Each bitmap pixel becomes 25 x 50, so the two blue ones cover x 0 to 50, y 50 to 100.
    w.StretchDiBits(QRect(0, 0, 100, 100), dib, QRect(0, 0, 4, 2));
    PlaybackReport report;
    const QImage image = Render(w.Finish(), QSize(100, 100), &report);
    EXPECT_TRUE(report.Clean());
    const struct {
        QPoint at;
        QColor color;
    } expected[] = {{{25, 75}, Qt::blue}, {{75, 75}, Qt::red}, {{25, 25}, Qt::red}, {{75, 25}, Qt::red}};
    for (const auto& [at, color] : expected)
        EXPECT_TRUE(Near(image.pixel(at), color))
            << at.x() << "," << at.y() << " is " << QColor(image.pixel(at)).name().toStdString();
}

} // namespace
