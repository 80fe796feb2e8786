// Pens, brushes, hatches, raster operations, shapes and paths: each case
// draws a few records and checks chosen pixels.
#include "emf/dib/dib.h"
#include "emf/player/emf_player.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace platform;
using namespace emf;

namespace {

using namespace playertest;
using T = EmfRecordType;

struct PixelCheck {
    QPoint at;
    QColor color;
};

// `draw` can't capture, so each case sets up its own objects. It starts from the default state,
// which is why some cases draw with a black pen they never select.
struct DrawCase {
    const char* name;
    void (*draw)(EmfWriter&);
    std::vector<PixelCheck> checks;
};
QRV_ROW_PRINTS_NAME(DrawCase)

const QColor Red = Qt::red, White = Qt::white, Black = Qt::black, Blue = Qt::blue, Cyan = Qt::cyan;

// A red square under a null pen, the usual backdrop for operations that
// combine with what is already there.
EmfWriter& RedBackdrop(EmfWriter& w) {
    // The null pen stays selected afterwards, so shapes a case adds have no outline. Brush index 7
    // leaves index 1 free for the case's own object.
    return w.Select(Stock(8)).Brush(7, 0, Rgb(255, 0, 0)).Select(7).Rect(0, 0, 100, 100);
}

std::vector<uint32_t> Points16(std::initializer_list<std::pair<int, int>> points) {
    // Four words of bounds, left at zero, come before the point count.
    std::vector<uint32_t> words = {0, 0, 0, 0, uint32_t(points.size())};
    // Each point packs x into the low half of a word and y into the high half. The cast to 16 bits
    // comes first so that a negative x can't spread its sign bits over y: -1 becomes 0xFFFF.
    for (auto [x, y] : points)
        words.push_back(uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16);
    return words;
}

// Same layout as Points16, but each coordinate takes a full word.
std::vector<uint32_t> Points32(std::initializer_list<std::pair<int, int>> points) {
    std::vector<uint32_t> words = {0, 0, 0, 0, uint32_t(points.size())};
    for (auto [x, y] : points) {
        words.push_back(uint32_t(x));
        words.push_back(uint32_t(y));
    }
    return words;
}

// POLYPOLYGON16 words: a 100-unit square with a 40-unit one inside, both
// drawn in the same direction.
std::vector<uint32_t> NestedSquares() {
    // After the bounds come the number of polygons (2), the total of points (8) and the points in
    // each (4 and 4). The counts must be kept in step with the list below.
    std::vector<uint32_t> words = {0, 0, 0, 0, 2, 8, 4, 4};
    // Both squares run the same way, so a ray from the centre crosses two edges while the winding
    // number is 2. The alternate rule therefore leaves a hole and the winding rule fills it.
    for (auto [x, y] :
         {std::pair{0, 0}, {100, 0}, {100, 100}, {0, 100}, {30, 30}, {70, 30}, {70, 70}, {30, 70}})
        words.push_back(uint32_t(x) | uint32_t(y) << 16);
    return words;
}

// GRADIENTFILL words: vertices as (x, y, colour), then the vertex indexes.
std::vector<uint32_t> Gradient(uint32_t mode, std::initializer_list<std::tuple<int, int, QColor>> vertices,
                               std::initializer_list<uint32_t> indexes, uint32_t shapes) {
    // `shapes` counts rectangles or triangles, not index words. The rectangle cases pass three
    // indexes for one shape: two name opposite corners and the third is padding.
    std::vector<uint32_t> words = {0, 0, 0, 0, uint32_t(vertices.size()), shapes, mode};
    for (auto [x, y, color] : vertices) {
        words.push_back(uint32_t(x));
        words.push_back(uint32_t(y));
        // Channels are 16 bits wide, with the 8-bit value in the upper byte: 255 becomes 0xFF00.
        // Red takes the word's low half and green the high half; the next word holds blue, with
        // alpha left at zero.
        words.push_back(uint32_t(color.red()) << 8 | uint32_t(color.green()) << 24);
        words.push_back(uint32_t(color.blue()) << 8);
    }
    words.insert(words.end(), indexes);
    return words;
}

const DrawCase DrawCases[] = {
    {"RectangleOutlineAndFill",
     [](EmfWriter& w) {
         // The 3-pixel pen is centred on the edge, so x = 10 is blue, while 95 lies beyond the
         // right edge at 90.
         w.Pen(1, 0, 3, Rgb(0, 0, 255)).Select(1).Brush(2, 0, Rgb(255, 0, 0)).Select(2).Rect(10, 10, 90, 90);
     },
     {{{10, 50}, Blue}, {{50, 50}, Red}, {{95, 50}, White}}},
    {"NullBrushLeavesInside",
     [](EmfWriter& w) { w.Select(Stock(5)).Rect(10, 10, 90, 90); },
     {{{10, 50}, Black}, {{50, 50}, White}}},
    {"NullPenFillsOnly",
     [](EmfWriter& w) { w.Select(Stock(8)).Select(Stock(4)).Rect(10, 10, 90, 90); },
     {{{50, 50}, Black}, {{5, 50}, White}}},
    {"StockGrayBrush",
     [](EmfWriter& w) { w.Select(Stock(8)).Select(Stock(2)).Rect(10, 10, 90, 90); },
     {{{50, 50}, QColor(0x80, 0x80, 0x80)}}},
    {"Ellipse",
     [](EmfWriter& w) { w.Select(Stock(8)).Select(Stock(4)).Rect(0, 0, 100, 100, T::Ellipse); },
     {{{50, 50}, Black}, {{3, 3}, White}}},
    {"PieCounterClockwise", // from 3 o'clock to 12 o'clock: the upper right quarter
     [](EmfWriter& w) {
         w.Select(Stock(8)).Select(Stock(4)).Add(T::Pie, {0, 0, 100, 100, 100, 50, 50, 0});
     },
     {{{70, 30}, Black}, {{30, 70}, White}, {{30, 30}, White}}},
    {"PieClockwise", // the same points the other way round: all but that quarter
     [](EmfWriter& w) {
         w.Add(T::SetArcDirection, {2})
             .Select(Stock(8))
             .Select(Stock(4))
             .Add(T::Pie, {0, 0, 100, 100, 100, 50, 50, 0});
     },
     {{{70, 30}, White}, {{30, 70}, Black}, {{30, 30}, Black}}},
    {"Polygon16And32Agree",
     [](EmfWriter& w) {
         // The first triangle covers x + y below 50 and the second x + y above 150. (60, 30) adds
         // up to 90 and must stay white between them. The different stock brushes show which
         // record painted which corner.
         w.Select(Stock(8)).Select(Stock(4)).Add(T::Polygon16, Points16({{0, 0}, {50, 0}, {0, 50}}));
         w.Select(Stock(3)).Add(T::Polygon, Points32({{100, 100}, {50, 100}, {100, 50}}));
     },
     {{{10, 10}, Black}, {{90, 90}, QColor(0x40, 0x40, 0x40)}, {{60, 30}, White}}},
    {"PolyFillAlternateLeavesHole",
     [](EmfWriter& w) { w.Select(Stock(8)).Select(Stock(4)).Add(T::PolyPolygon16, NestedSquares()); },
     {{{10, 10}, Black}, {{50, 50}, White}}},
    {"PolyFillWindingFillsHole",
     [](EmfWriter& w) {
         w.Add(T::SetPolyFillMode, {2}).Select(Stock(8)).Select(Stock(4));
         w.Add(T::PolyPolygon16, NestedSquares());
     },
     {{{10, 10}, Black}, {{50, 50}, Black}}},
    {"LinesFromCurrentPosition",
     [](EmfWriter& w) {
         // LineTo leaves the current position at (90, 50), and PolylineTo16 starts from there, so
         // its single point is enough to draw the line down through (90, 70).
         w.Pen(1, 0, 3, Rgb(0, 0, 255)).Select(1).Add(T::MoveToEx, {10, 50}).Add(T::LineTo, {90, 50});
         w.Add(T::PolylineTo16, Points16({{90, 90}}));
     },
     {{{50, 50}, Blue}, {{90, 70}, Blue}, {{50, 70}, White}}},
    {"HatchOpaqueBackground",
     [](EmfWriter& w) {
         // The background mode is left at its opaque default, so the space between hatch lines
         // takes the background colour. The checked point must fall between two lines, not on one.
         w.Select(Stock(8))
             .Add(T::SetBkColor, {Rgb(255, 0, 0)})
             .Brush(1, 2, Rgb(0, 0, 255), 0)
             .Select(1)
             .Rect(0, 0, 100, 100);
     },
     {{{50, 50}, Red}}},
    {"HatchTransparentBackground",
     [](EmfWriter& w) {
         // Mode 1 is transparent, so the gaps between the vertical lines keep the backdrop; x = 3
         // lies in such a gap.
         RedBackdrop(w).Add(T::SetBkMode, {1}).Brush(1, 2, Rgb(0, 0, 255), 1).Select(1).Rect(0, 0, 100, 100);
     },
     {{{3, 50}, Red}}},
    {"Rop2NotInverts",
     [](EmfWriter& w) { RedBackdrop(w).Add(T::SetRop2, {6}).Select(Stock(4)).Rect(0, 0, 50, 100); },
     {{{25, 50}, Cyan}, {{75, 50}, Red}}},
    {"Rop2XorPen",
     [](EmfWriter& w) {
         // Brush fills obey the mode too: yellow FFFF00 xor red FF0000 gives green 00FF00.
         RedBackdrop(w).Add(T::SetRop2, {7}).Brush(1, 0, Rgb(255, 255, 0)).Select(1).Rect(0, 0, 50, 100);
     },
     {{{25, 50}, QColor(0, 255, 0)}, {{75, 50}, Red}}},
    {"Rop2NopDrawsNothing",
     [](EmfWriter& w) { RedBackdrop(w).Add(T::SetRop2, {11}).Select(Stock(4)).Rect(0, 0, 50, 100); },
     {{{25, 50}, Red}}},
    {"Rop2MaskPen",
     [](EmfWriter& w) {
         RedBackdrop(w).Add(T::SetRop2, {9}).Brush(1, 0, Rgb(255, 0, 255)).Select(1).Rect(0, 0, 50, 100);
     },
     {{{25, 50}, Red}}},
    {"PathFill",
     [](EmfWriter& w) {
         // Between BeginPath and EndPath the rectangle is collected rather than painted, and
         // FillPath then fills it with the brush selected at that time. Its four words are bounds.
         w.Select(Stock(4))
             .Add(T::BeginPath, {})
             .Rect(20, 20, 80, 80)
             .Add(T::EndPath, {})
             .Add(T::FillPath, {0, 0, 0, 0});
     },
     {{{50, 50}, Black}, {{10, 10}, White}}},
    {"PathStrokeOnly",
     [](EmfWriter& w) {
         // The black brush is selected on purpose: the centre must stay white, since StrokePath
         // draws the outline alone.
         w.Pen(1, 0, 4, Rgb(0, 0, 255)).Select(1).Select(Stock(4)).Add(T::BeginPath, {}).Rect(20, 20, 80, 80);
         w.Add(T::EndPath, {}).Add(T::StrokePath, {0, 0, 0, 0});
     },
     {{{20, 50}, Blue}, {{50, 50}, White}}},
    {"PathOfLinesClosedByCloseFigure",
     [](EmfWriter& w) {
         // CloseFigure adds the diagonal from (90, 90) back to (10, 10), so the area right of it,
         // such as (70, 30), is filled.
         w.Select(Stock(8)).Select(Stock(4)).Add(T::BeginPath, {}).Add(T::MoveToEx, {10, 10});
         w.Add(T::LineTo, {90, 10}).Add(T::LineTo, {90, 90}).Add(T::CloseFigure, {}).Add(T::EndPath, {});
         w.Add(T::StrokeAndFillPath, {0, 0, 0, 0});
     },
     {{{70, 30}, Black}, {{30, 70}, White}}},
    {"AbortedPathDrawsNothing",
     [](EmfWriter& w) {
         // FillPath finds no path after the abort. It must paint nothing, and the test still
         // expects a clean report.
         w.Select(Stock(4))
             .Add(T::BeginPath, {})
             .Rect(20, 20, 80, 80)
             .Add(T::AbortPath, {})
             .Add(T::FillPath, {0, 0, 0, 0});
     },
     {{{50, 50}, White}}},
    {"PathSurvivesTransformChange", // points are kept as they were drawn
     [](EmfWriter& w) {
         // The path is recorded as 0 to 20 before the transform is set. Applying the scale of 4 at
         // fill time would stretch it to 80 and blacken (50, 50).
         w.Select(Stock(8)).Select(Stock(4)).Add(T::BeginPath, {}).Rect(0, 0, 20, 20).Add(T::EndPath, {});
         w.Add(T::SetWorldTransform, {F(4), 0, 0, F(4), 0, 0}).Add(T::FillPath, {0, 0, 0, 0});
     },
     {{{10, 10}, Black}, {{50, 50}, White}}},
    {"DashedPenHasGaps",
     [](EmfWriter& w) {
         w.Add(T::SetBkMode, {1})
             .Pen(1, 1, 0, Rgb(0, 0, 255))
             .Select(1)
             .Add(T::MoveToEx, {0, 50})
             .Add(T::LineTo, {100, 50});
     },
     {{{5, 50}, Blue}, {{20, 50}, White}}},
    {"DashedPenOpaqueGaps",
     [](EmfWriter& w) {
         // As in the case before, but in the default opaque mode, where the gaps take the
         // background colour.
         w.Add(T::SetBkColor, {Rgb(255, 0, 0)})
             .Pen(1, 1, 0, Rgb(0, 0, 255))
             .Select(1)
             .Add(T::MoveToEx, {0, 50})
             .Add(T::LineTo, {100, 50});
     },
     {{{5, 50}, Blue}, {{20, 50}, Red}}},
    {"GeometricPenWidth",
     [](EmfWriter& w) {
         // Style 0x10000 | 0x200 is a geometric pen with flat caps. A width of 10 covers y 45 to
         // 55, and the flat cap ends the line at x = 10; a square one would reach back to 5.
         w.Add(T::ExtCreatePen, {1, 0, 0, 0, 0, 0x10000 | 0x200, 10, 0, Rgb(0, 0, 255), 0, 0}).Select(1);
         w.Add(T::MoveToEx, {10, 50}).Add(T::LineTo, {90, 50});
     },
     {{{50, 46}, Blue}, {{50, 54}, Blue}, {{5, 50}, White}, {{50, 60}, White}}},
    {"SetPixel",
     [](EmfWriter& w) {
         w.Add(T::SetPixelV, {40, 40, Rgb(255, 0, 0)});
     },
     {{{40, 40}, Red}, {{41, 41}, White}}},
    {"PaintRegionUsesSelectedBrush",
     [](EmfWriter& w) {
         // The region data is 48 bytes: a 32-byte header, whose own bounds are 0 to 100, and one
         // 16-byte rectangle from 10 to 50. The header's bounds must not be painted, hence the
         // white check at (70, 70).
         w.Brush(1, 0, Rgb(0, 0, 255))
             .Select(1)
             .Add(T::PaintRgn, {0, 0, 0, 0, 48, 32, 1, 1, 16, 0, 0, 100, 100, 10, 10, 50, 50});
     },
     {{{30, 30}, Blue}, {{70, 70}, White}}},
    {"FillRegionUsesItsBrush",
     [](EmfWriter& w) {
         // The word after the size 48 is the brush's object index, so the brush is used without
         // ever being selected.
         w.Brush(1, 0, Rgb(0, 0, 255))
             .Add(T::FillRgn, {0, 0, 0, 0, 48, 1, 32, 1, 1, 16, 0, 0, 100, 100, 10, 10, 50, 50});
     },
     {{{30, 30}, Blue}, {{70, 70}, White}}},
    {"InvertRegion",
     [](EmfWriter& w) {
         RedBackdrop(w).Add(T::InvertRgn, {0, 0, 0, 0, 48, 32, 1, 1, 16, 0, 0, 100, 100, 10, 10, 50, 50});
     },
     {{{30, 30}, Cyan}, {{70, 70}, Red}}},
    {"FrameRegion",
     [](EmfWriter& w) {
         // After the brush index come the frame's width and height, 4 each. The band covers x 10
         // to 14, so 11 is blue and the centre is untouched.
         w.Brush(1, 0, Rgb(0, 0, 255)).Add(T::FrameRgn, {0, 0,  0, 0, 48,  1,   4,  4,  32, 1,
                                                         1, 16, 0, 0, 100, 100, 10, 10, 90, 90});
     },
     {{{11, 50}, Blue}, {{50, 50}, White}}},
    {"DibPatternBrush",
     [](EmfWriter& w) {
         QImage pattern(8, 8, QImage::Format_RGB32);
         pattern.fill(Qt::blue);
         EncodedDib dib = EncodeDib(pattern);
         std::vector<uint8_t> payload;
         // The fields are index, usage, then offset and size of the header block and of the bits.
         // Offsets count from the record's start: 8 bytes of type and size plus these six words
         // make 32. The bytes are written lowest first.
         for (uint32_t v : {1u, 0u, 32u, uint32_t(dib.header.size()), 32u + uint32_t(dib.header.size()),
                            uint32_t(dib.bits.size())})
             for (int i = 0; i < 4; ++i)
                 payload.push_back(uint8_t(v >> (8 * i)));
         payload.insert(payload.end(), dib.header.begin(), dib.header.end());
         payload.insert(payload.end(), dib.bits.begin(), dib.bits.end());
         w.AddBytes(uint32_t(T::CreateDIBPatternBrushPt), payload)
             .Select(1)
             .Select(Stock(8))
             .Rect(0, 0, 100, 100);
     },
     {{{50, 50}, Blue}}},
    // A monochrome pattern takes the text colour for clear bits and the
    // background colour for set ones, whatever its colour table says.
    {"MonoPatternBrush",
     [](EmfWriter& w) {
         std::vector<uint8_t> payload;
         auto word = [&payload](uint32_t v) {
             for (int i = 0; i < 4; ++i)
                 payload.push_back(uint8_t(v >> (8 * i)));
         };
         // index, usage, offBmi, cbBmi (header and two colours), offBits, cbBits
         for (uint32_t v : {1u, 0u, 32u, 48u, 80u, 32u})
             word(v);
         // The 40-byte header and two 4-byte colours make the 48 bytes given above, so the bits
         // start at 32 + 48 = 80. Rows are padded to 4 bytes, hence 8 * 4 = 32 bytes of bits.
         for (uint32_t v : {40u, 8u, 8u, 1u | (1u << 16), 0u, 32u, 0u, 0u, 2u, 0u})
             word(v); // BITMAPINFOHEADER: 8 x 8, one plane, 1 bit
         word(0x000000);
         word(0xFFFFFF);
         for (int row = 0; row < 8; ++row)
             word(0x0F); // the left four pixels clear, the right four set
         // The colours are set after the brush is created, so they can't be fixed at creation. The
         // pattern repeats every 8 pixels from the origin: 17 is column 1, a clear bit and red; 21
         // is column 5, a set bit and blue.
         w.AddBytes(uint32_t(T::CreateMonoBrush), payload)
             .Add(T::SetTextColor, {Rgb(255, 0, 0)})
             .Add(T::SetBkColor, {Rgb(0, 0, 255)})
             .Select(1)
             .Select(Stock(8))
             .Rect(0, 0, 100, 100);
     },
     {{{17, 50}, Red}, {{21, 50}, Blue}, {{50, 20}, Red}, {{54, 20}, Blue}}},
    {"GradientRectangleAcross",
     [](EmfWriter& w) {
         // Mode 0 varies the colour with x alone, from 20 to 80, so 50 is the even mix. The points
         // at y = 5 and x = 85 check that nothing is painted outside the rectangle.
         w.Add(T::GradientFill, Gradient(0, {{20, 10, Red}, {80, 90, Blue}}, {0, 1, 0}, 1));
     },
     {{{21, 50}, Red},
      {{50, 50}, QColor(128, 0, 127)},
      {{79, 50}, Blue},
      {{50, 5}, White},
      {{85, 50}, White}}},
    {"GradientRectangleDown",
     [](EmfWriter& w) {
         // Mode 1 varies with y instead, from 10 to 90, which again puts the even mix at 50.
         w.Add(T::GradientFill, Gradient(1, {{20, 10, Red}, {80, 90, Blue}}, {0, 1, 0}, 1));
     },
     {{{50, 11}, Red}, {{50, 50}, QColor(128, 0, 127)}, {{50, 89}, Blue}, {{10, 50}, White}}},
    {"GradientTriangleBlendsItsCorners",
     [](EmfWriter& w) {
         // Each pixel weighs the corners by its position: (25, 25) is half red, a quarter blue and
         // a quarter green, giving 128, 64, 64. (75, 75) lies past the long edge.
         w.Add(T::GradientFill,
               Gradient(2, {{0, 0, Red}, {100, 0, Blue}, {0, 100, QColor(0, 255, 0)}}, {0, 1, 2}, 1));
     },
     {{{1, 1}, Red},
      {{97, 1}, Blue},
      {{1, 97}, QColor(0, 255, 0)},
      {{25, 25}, QColor(128, 64, 64)},
      {{75, 75}, White}}},
};

class Drawing : public ::testing::TestWithParam<DrawCase> {};

// Besides the pixels, each case must play with a clean report, so a record that is skipped with a
// complaint fails even if the picture happens to match.
TEST_P(Drawing, PaintsLikeGdi) {
    EmfWriter w;
    GetParam().draw(w);
    PlaybackReport report;
    QImage image = Render(w.Finish(), QSize(100, 100), &report);
    EXPECT_TRUE(report.Clean());
    for (const PixelCheck& check : GetParam().checks)
        EXPECT_TRUE(Near(image.pixel(check.at), check.color, 12))
            << "at " << check.at.x() << "," << check.at.y() << ": "
            << QColor(image.pixel(check.at)).name().toStdString() << " instead of "
            << check.color.name().toStdString();
}

// Row names end up in the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Player, Drawing, ::testing::ValuesIn(DrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
