// Hostile records: each row plays a page with one bad record followed by a
// black square. A bad record is skipped and counted and the square is still
// drawn; broken framing ends the page early. Nothing may crash or hang.
#include "emf/player/emf_player.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <atomic>

using namespace platform;
using namespace emf;

namespace {

using namespace playertest;
using T = EmfRecordType;

// Keeps the two's complement bits, so U(-5) is 0xFFFFFFFB. A brace list of uint32_t words rejects
// a negative int constant as narrowing.
uint32_t U(int v) {
    return uint32_t(v);
}

// The function pointer takes lambdas without captures, so a row holds all its values itself.
// `skipped` is an exact count; 0 means the record is odd but still has to be accepted.
struct MalformedCase {
    const char* name;
    void (*bad)(EmfWriter&);
    uint32_t skipped;
};
QRV_ROW_PRINTS_NAME(MalformedCase)

const MalformedCase MalformedCases[] = {
    {"UnknownType",
     [](EmfWriter& w) {
         w.AddBytes(200, {1, 2, 3, 4});
     },
     1},
    {"ShorterThanItsType",
     [](EmfWriter& w) {
         // Only two of the four box words are present, so the record ends before right and bottom.
         w.Add(T::Rectangle, {0, 0});
     },
     1},
    {"PolygonCountHuge",
     [](EmfWriter& w) {
         // At four bytes a point, 0x7FFFFFFF points need 0x1FFFFFFFC bytes, which 32 bits would
         // cut to 0xFFFFFFFC. The record holds one point.
         w.Add(T::Polygon16, {0, 0, 0, 0, 0x7FFFFFFF, 0});
     },
     1},
    {"PolyPolygonCountsDisagree",
     [](EmfWriter& w) {
         // The total says 5 points while the single polygon's own count says 3.
         w.Add(T::PolyPolygon16, {0, 0, 0, 0, 1, 5, 3, 0, 0});
     },
     1},
    {"PolyPolygonCountOverflow",
     [](EmfWriter& w) {
         // The two counts add up to 0x100000002, which in 32 bits is 2 and so equals the stated
         // total. Only a wider sum, or a check of each count by itself, shows the mismatch.
         w.Add(T::PolyPolygon16, {0, 0, 0, 0, 2, 2, 0xFFFFFFFF, 3, 0, 0, 0});
     },
     1},
    {"TextStringOutsideRecord",
     [](EmfWriter& w) {
         // The record is 8 + 17 * 4 = 76 bytes long, so a string at offset 4000 lies outside it.
         w.Add(T::ExtTextOutW, {0, 0, 0, 0, 1, F(1), F(1), 0, 0, 4, 4000, 0, 0, 0, 0, 0, 0});
     },
     1},
    {"TextCharCountHuge",
     [](EmfWriter& w) {
         // Offset 76 is exactly the end of this record, and 0x80000000 two-byte characters come to
         // 0 bytes in 32-bit arithmetic, so a wrapped length would look like an empty string that
         // fits.
         w.Add(T::ExtTextOutW, {0, 0, 0, 0, 1, F(1), F(1), 0, 0, 0x80000000, 76, 0, 0, 0, 0, 0, 0});
     },
     1},
    {"TextDxOutsideRecordIsDropped",
     [](EmfWriter& w) {
         // The two characters at offset 76 are present and only the advance array at 9999 is out
         // of reach. The text record itself therefore has to count as played.
         w.Add(T::ExtTextOutW, {0, 0, 0, 0, 1, F(1), F(1), 0, 0, 2, 76, 0, 0, 0, 0, 0, 9999, 0x410041});
     },
     0},
    {"PolyTextCountHuge",
     [](EmfWriter& w) {
         w.Add(T::PolyTextOutW, {0, 0, 0, 0, 1, F(1), F(1), 0x10000000});
     },
     1},
    {"BitmapHeaderOutsideRecord",
     [](EmfWriter& w) {
         // The fixed part is 8 + 18 * 4 = 80 bytes, so a header at offset 80 starts where the
         // record ends, and its 4000 bytes do not exist.
         w.Add(T::StretchDIBits, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 80, 4000, 80, 4, 0, 0xCC0020, 10, 10});
     },
     1},
    {"BitmapOffsetWraps",
     [](EmfWriter& w) {
         // 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, an end that seems to lie inside the record
         // although the start is far beyond it.
         w.Add(T::StretchDIBits,
               {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0xFFFFFFF0, 0x20, 80, 4, 0, 0xCC0020, 10, 10});
     },
     1},
    {"BitmapHugeDimensions",
     [](EmfWriter& w) {
         // Here the 40-byte bitmap header does lie inside the record, at offset 80, and four bytes
         // of pixels follow at 120. The fault is the width and height, whose product calls for
         // vastly more data than that.
         w.Add(T::StretchDIBits, {0,  0,   0, 0, 0,        0,  0,  0,  1,          1,          80,
                                  40, 120, 4, 0, 0xCC0020, 10, 10, 40, 0x7FFFFFFF, 0x7FFFFFFF, 1 | 24 << 16,
                                  0,  0,   0, 0, 0,        0,  0});
     },
     1},
    {"BitmapSourceFarOutside", // found by fuzzing: the end of the source rectangle overflowed
     [](EmfWriter& w) {
         // The source starts at x 1766653952 and is 1836411236 wide, so its right edge is
         // 3603065188, above INT32_MAX. Vertically, INT32_MIN plus INT32_MIN leaves the range the
         // other way. The 1 x 1 bitmap itself is well formed, hence 0 skipped.
         w.Add(T::StretchDIBits, {0,          0,
                                  0,          0,
                                  0,          0,
                                  1766653952, U(INT32_MIN),
                                  1836411236, U(INT32_MIN),
                                  80,         40,
                                  120,        4,
                                  0,          0xCC0020,
                                  10,         10,
                                  40,         1,
                                  1,          1 | 24 << 16,
                                  0,          0,
                                  0,          0,
                                  0,          0,
                                  0});
     },
     0},
    {"ParallelogramOfOnePoint",
     [](EmfWriter& w) {
         // Three equal corners span no area, so the mapping from image to page has no inverse.
         // That is nothing to draw, not a bad record.
         w.PlgBlt({30, 30}, {30, 30}, {30, 30}, QImage(4, 4, QImage::Format_RGB32));
     },
     0},
    {"ParallelogramFarOffThePage",
     [](EmfWriter& w) {
         // The sides are INT32_MAX - INT32_MIN = 4294967295 long, which a 32-bit int cannot hold.
         w.PlgBlt({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX},
                  QImage(4, 4, QImage::Format_RGB32));
     },
     0},
    {"GradientVertexCountHuge",
     [](EmfWriter& w) {
         // At 16 bytes a vertex, 0x10000000 vertices are 2^32 bytes, which is 0 in 32 bits. One
         // vertex is present.
         w.Add(T::GradientFill, {0, 0, 0, 0, 0x10000000, 1, 0, 0, 0, 0, 0});
     },
     1},
    {"GradientIndexOutOfRange",
     [](EmfWriter& w) {
         // The rectangle names vertices 0 and 7, but the record has just two, so the index needs a
         // check of its own even when all the data is there.
         w.Add(T::GradientFill, {0, 0, 0, 0, 2, 1, 0, 0, 0, 0xFF00, 0, 90, 90, 0, 0, 0, 7, 0});
     },
     1},
    {"GradientRectanglesPastThePixelBudget", // 30,000 page-sized shadings: the page would take seconds
     [](EmfWriter& w) {
         // Vertices (0,0) and (100,100) span the whole 100 x 100 page, so 30,000 rectangles would
         // shade 300 million pixels. The record is well formed; it is the total work that gets it
         // skipped.
         std::vector<uint32_t> words = {0, 0, 0, 0, 2, 30000, 0, 0, 0, 0xFF00, 0, 100, 100, 0, 0xFF00};
         for (int i = 0; i < 30000; ++i)
             words.insert(words.end(), {0, 1});
         w.Add(T::GradientFill, words);
     },
     1},
    {"GradientTriangleFarOffThePage",
     [](EmfWriter& w) {
         // One triangle, (INT32_MIN, INT32_MIN), (INT32_MAX, 0), (0, INT32_MAX). Its extent does
         // not fit an int, yet the record is valid and must be accepted.
         w.Add(T::GradientFill, {0,
                                 0,
                                 0,
                                 0,
                                 3,
                                 1,
                                 2,
                                 U(INT32_MIN),
                                 U(INT32_MIN),
                                 0xFF00,
                                 0,
                                 U(INT32_MAX),
                                 0,
                                 0,
                                 0xFF00,
                                 0,
                                 U(INT32_MAX),
                                 0,
                                 0,
                                 0,
                                 1,
                                 2});
     },
     0},
    {"RegionCountHuge",
     [](EmfWriter& w) {
         // The 48 bytes of region data have room for the 32-byte header and one 16-byte rectangle.
         // The count times 16 is 2^32, or 0 when cut to 32 bits.
         w.Add(T::ExtSelectClipRgn, {48, 1, 32, 1, 0x10000000, 0, 0, 0, 10, 10});
     },
     1},
    {"RegionModeUnknown",
     [](EmfWriter& w) {
         // The region is whole, one 10 x 10 rectangle, so the combine mode 9 alone is at fault;
         // the defined modes are 1 to 5.
         w.Add(T::ExtSelectClipRgn, {48, 9, 32, 1, 1, 0, 0, 0, 10, 10, 0, 0, 10, 10});
     },
     1},
    {"RestoreNeverSaved", [](EmfWriter& w) { w.Add(T::RestoreDC, {U(-5)}); }, 1},
    {"SelectMissingObject", [](EmfWriter& w) { w.Select(5); }, 1},
    {"ObjectIndexOutOfRange", [](EmfWriter& w) { w.Brush(0x20000, 0, 0); }, 1},
    {"ObjectIndexZero", [](EmfWriter& w) { w.Brush(0, 0, 0); }, 1},
    {"ZeroWindowExtent",
     [](EmfWriter& w) {
         // A zero window extent would be a divisor in the mapping. Both mode changes are valid, so
         // the count of 1 belongs to the extent record.
         w.Add(T::SetMapMode, {8}).Add(T::SetWindowExtEx, {0, 0}).Add(T::SetMapMode, {1});
     },
     1},
    {"MapModeUnknown", [](EmfWriter& w) { w.Add(T::SetMapMode, {77}); }, 1},
    {"WorldTransformInfinite",
     [](EmfWriter& w) {
         w.Add(T::ModifyWorldTransform, {F(INFINITY), 0, 0, F(1e38f), 0, 0, 2});
     },
     1},
    {"SaveDcFlood",
     [](EmfWriter& w) {
         // The save stack takes 1024 levels; the remaining 76 saves are skipped one by one and
         // playback goes on.
         for (int i = 0; i < 1100; ++i)
             w.Add(T::SaveDC, {});
     },
     1100 - 1024},
    {"FontFaceUnterminated",
     [](EmfWriter& w) {
         std::vector<uint32_t> words = {1, U(-20), 0, 0, 0, 400, 0, 0}; // then a face of 32 'A's, no NUL
         // Sixteen words of two characters fill the 32-character face field to its end, leaving no
         // room for a terminator. The text that follows makes the player use the name.
         words.resize(words.size() + 16, 0x00410041);
         w.Add(T::ExtCreateFontIndirectW, words).Select(1).Text(0, 0, u"A");
     },
     0},
    {"ArcOnEmptyBox",
     [](EmfWriter& w) {
         w.Add(T::Arc, {5, 5, 5, 5, 0, 0, 1, 1});
     },
     0},
    {"AngleArcNaN",
     [](EmfWriter& w) {
         w.Add(T::AngleArc, {10, 10, 5, F(NAN), F(90)});
     },
     1},
    {"EmfPlusRecordSizeBad",
     [](EmfWriter& w) {
         // The comment itself is framed correctly with 16 bytes of data. The record nested in it
         // claims 0x1000, or 4096, bytes, so the fault stays within one outer record.
         w.Add(T::Comment, {16, 0x2B464D45, 0x4001, 0x1000, 0});
     },
     1},
    {"HugeCoordinates",
     [](EmfWriter& w) {
         // The clip spans the full int range and the box is 4,000,000,000 units wide, so neither
         // width fits an int. The clip still contains the page, which lets the later square
         // through.
         w.Add(T::IntersectClipRect, {0x80000000, 0x80000000, 0x7FFFFFFF, 0x7FFFFFFF})
             .Rect(-2000000000, 0, 2000000000, 10);
     },
     0},
    {"ClipPathHugeCoordinates", // found by fuzzing: leaked inside Qt's polygon region code
     [](EmfWriter& w) {
         w.Add(T::BeginPath, {})
             .Add(T::Polygon,
                  {0, 0, 0, 0, 4, 0, U(-20000000), 0, 20000000, 405, 20000000, 200, U(-20000000)});
         // Mode 5 replaces the clip with the path. The second mode 5, with no region data, removes
         // the clip again so that the black square is not cut.
         w.Add(T::EndPath, {}).Add(T::SelectClipPath, {5}).Add(T::ExtSelectClipRgn, {0, 5});
     },
     0},
    {"TextUnderExtremeAnisotropicMapping", // found by fuzzing: the font engine crashed on such glyphs
     [](EmfWriter& w) {
         // Horizontally a unit is 144 / 4480, about 0.032 pixel; vertically 43 / 2098496, about
         // 0.00002. Glyphs would be squeezed some 1,570 times more in height than in width.
         w.Add(T::SetMapMode, {8})
             .Add(T::SetViewportExtEx, {144, 43})
             .Add(T::SetWindowExtEx, {4480, 2098496});
         w.Font(1, -400, u"Times New Roman").Select(1).Text(0, 0, u"Ab");
     },
     1},
    {"TextUnderNearlyParallelAxes", // found by fuzzing: the font engine crashed on glyphs sheared flat
     [](EmfWriter& w) {
         // The x axis maps to (1, 0) and the y axis to (1, 0.001). The determinant is 0.001, so a
         // test for exactly zero would let this matrix through.
         w.Add(T::SetWorldTransform, {F(1), 0, F(1), F(0.001f), 0, 0});
         w.Font(1, -40, u"Arial").Select(1).Text(10, 10, u"Ab", {}, 0, 2);
     },
     1},
    {"ClipRectsUnderRotation", // found by fuzzing: turned clip rectangles far off the page took seconds
     [](EmfWriter& w) {
         // The matrix turns by about 30 degrees and scales by about 0.64. It takes the first
         // corner (13250, 1900) to roughly (7896, 1264), far outside the 100 x 100 page.
         w.Add(T::SaveDC, {})
             .Add(T::ModifyWorldTransform, {F(0.55f), F(-0.32f), F(0.32f), F(0.55f), 0, F(4459), 2});
         // Each i divisible by 3 excludes, the others intersect: 67 and 133 records.
         for (int i = 0; i < 200; ++i)
             w.Add(i % 3 ? T::IntersectClipRect : T::ExcludeClipRect,
                   {13250, U(1900 + 10 * i), 13450, U(2300 + 10 * i)});
         // Brings back the clip saved above; with the intersections still in force the square
         // would be clipped away.
         w.Add(T::RestoreDC, {U(-1)});
     },
     0},
    {"EscapementMostNegative", // found by fuzzing: negating it overflowed
     [](EmfWriter& w) { w.Font(1, -20, u"Arial", 400, 0, INT32_MIN).Select(1).Text(10, 10, u"Ab"); }, 0},
};

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, IsSkippedAndPlaybackGoesOn) {
    EmfWriter w;
    GetParam().bad(w);
    // Some rows leave an anisotropic mode or a sheared world transform behind. Without this reset
    // the square would not land on the pixel probed below.
    w.Add(T::SetMapMode, {1}).Add(T::SetWorldTransform, {F(1), 0, 0, F(1), 0, 0});
    w.Select(Stock(8)).Select(Stock(4)).Rect(50, 50, 100, 100);
    PlaybackReport report;
    QImage image = Render(w.Finish(), QSize(100, 100), &report);
    // An exact match also covers the records added here: if a reset or the square were skipped,
    // the count would be too high.
    EXPECT_EQ(report.recordsSkipped, GetParam().skipped);
    EXPECT_FALSE(report.stoppedEarly);
    // The list of problems is capped while the count is not, which matters for rows that skip many
    // records, such as SaveDcFlood with 76.
    EXPECT_EQ(report.problems.size(), std::min<size_t>(GetParam().skipped, PlaybackReport::MaxProblems));
    EXPECT_TRUE(Near(image.pixel(75, 75), Qt::black));
}

INSTANTIATE_TEST_SUITE_P(Player, Malformed, ::testing::ValuesIn(MalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Framing faults: the record chain cannot be followed past them.
struct FramingCase {
    const char* name;
    size_t at; // byte offset of the second record's size field, patched with `size`
    // The broken record starts at byte 120. Size 0 would not advance, 13 breaks the four-byte
    // alignment, 0x7FFFFFF0 runs past the data, and 120 + 0xFFFFFFFC is 116 in 32 bits, a step
    // backwards.
    uint32_t size;
};
QRV_ROW_PRINTS_NAME(FramingCase)

const FramingCase FramingCases[] = {
    {"SizeZero", 0, 0},
    {"SizeNotMultipleOfFour", 0, 13},
    {"SizePastTheEnd", 0, 0x7FFFFFF0},
    {"SizeWraps", 0, 0xFFFFFFFC},
};

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, EndsThePageEarly) {
    EmfWriter w;
    // The first box is the record whose size gets patched. The second is intact and shows whether
    // anything after the break is still played.
    w.Select(Stock(4)).Rect(0, 0, 50, 50).Rect(50, 50, 100, 100);
    std::vector<uint8_t> bytes = w.Finish();
    size_t sizeField = 108 + 12 + 4; // the RECTANGLE after the header and SELECTOBJECT
    // Writes the size little-endian, lowest byte first, over bytes 124 to 127.
    for (int i = 0; i < 4; ++i)
        bytes[sizeField + i] = uint8_t(GetParam().size >> (8 * i));
    PlaybackReport report;
    QImage image = Render(bytes, QSize(100, 100), &report);
    EXPECT_TRUE(report.stoppedEarly);
    EXPECT_EQ(report.recordsPlayed, 2u); // header and SELECTOBJECT
    EXPECT_TRUE(Near(image.pixel(75, 75), Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Player, Framing, ::testing::ValuesIn(FramingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MalformedPage, NotAnEmfDrawsNothing) {
    // 200 bytes are more than the 108 of a header, so the input is refused for its content and not
    // for being short.
    std::vector<uint8_t> bytes(200, 0x41);
    PlaybackReport report;
    QImage image = Render(bytes, QSize(100, 100), &report);
    EXPECT_TRUE(report.stoppedEarly);
    EXPECT_EQ(InkPixels(image), 0);
}

TEST(MalformedPage, MissingEofIsReported) {
    EmfWriter w;
    w.Select(Stock(4)).Rect(0, 0, 50, 50);
    std::vector<uint8_t> bytes = w.Finish();
    // The EOF record is 20 bytes, so this removes it whole and leaves the records before it
    // intact. What they drew has to stay on the page.
    bytes.resize(bytes.size() - 20);
    PlaybackReport report;
    QImage image = Render(bytes, QSize(100, 100), &report);
    EXPECT_TRUE(report.stoppedEarly);
    EXPECT_TRUE(Near(image.pixel(25, 25), Qt::black));
}

TEST(MalformedPage, ParseOnlyCountsAsPlaybackDoes) {
    EmfWriter w;
    // Six records with the header and EOF: the unknown type and the pointless polygon are skipped,
    // and header, select, box and EOF make the four played.
    w.AddBytes(200, {}).Add(T::Polygon16, {0, 0, 0, 0, 0x7FFFFFFF}).Select(Stock(4)).Rect(0, 0, 50, 50);
    PlaybackReport parsed = ParseEmfRecords(w.Finish());
    EXPECT_EQ(parsed.recordsSkipped, 2u);
    EXPECT_EQ(parsed.recordsPlayed, 4u);
}

// A drawing cancelled from elsewhere stops before its next record.
TEST(CancelledPage, StopsBeforeTheNextRecord) {
    EmfWriter w;
    w.Select(Stock(4)).Rect(0, 0, 50, 50);
    const std::vector<uint8_t> bytes = w.Finish();
    QImage image(100, 100, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the ink count below needs a known white background.
    image.fill(Qt::white);
    QPainter painter(&image);
    std::atomic<bool> cancel{true};
    PlaybackOptions options;
    // The options hold only a pointer, so the flag has to outlive the call. It is already true
    // here, and so not even the header is played.
    options.cancel = &cancel;
    PlaybackReport report = PlayEmfBytes(painter, QRectF(0, 0, 100, 100), bytes, options);
    painter.end();
    EXPECT_TRUE(report.cancelled);
    EXPECT_TRUE(report.stoppedEarly);
    EXPECT_EQ(report.recordsPlayed, 0u);
    EXPECT_EQ(InkPixels(image), 0);
}

} // namespace
