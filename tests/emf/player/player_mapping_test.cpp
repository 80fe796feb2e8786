// Mapping modes, window/viewport origins and extents, their scaling, world
// transforms and SaveDC/RestoreDC: a red box drawn through each setting must
// land where GDI puts it.
#include "emf/player/emf_player.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/support/row_name.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace platform;
using namespace emf;

namespace {

using namespace playertest;
using T = EmfRecordType;

struct MappingCase {
    const char* name;
    void (*setup)(EmfWriter&); // records before the box
    // Given as x, y, width, height: {10, 10, 20, 20} covers 10 up to 30.
    QRect box;                 // logical box drawn
    // The inside pixel must come out red and the outside one white. In many rows the outside pixel
    // is where the box would land if the setting were ignored.
    QPoint inside, outside;    // image pixels
};
QRV_ROW_PRINTS_NAME(MappingCase)

EmfWriter& Mode(EmfWriter& w, uint32_t mode) {
    // Returns the writer so that rows can chain the extents after the mode.
    return w.Add(T::SetMapMode, {mode});
}
// Negative origins and extents travel as two's complement words, the form the records store.
uint32_t U(int v) {
    return uint32_t(v);
}

// In the five fixed-unit modes y points up, so those boxes have negative heights. Their sides are
// 7.5 to 10 mm, for example 100 units of 0.1 mm or 425 twips, so one pair of pixels serves them
// all.
const MappingCase MappingCases[] = {
    {"Text", [](EmfWriter&) {}, {10, 10, 20, 20}, {20, 20}, {40, 40}},
    {"WindowOrigin",
     [](EmfWriter& w) {
         // Device = logical - window origin, so the box at 0 to 20 moves to 30 to 50.
         w.Add(T::SetWindowOrgEx, {U(-30), U(-30)});
     },
     {0, 0, 20, 20},
     {40, 40},
     {10, 10}},
    {"ViewportOrigin",
     [](EmfWriter& w) {
         w.Add(T::SetViewportOrgEx, {30, 30});
     },
     {0, 0, 20, 20},
     {40, 40},
     {10, 10}},
    {"Anisotropic",
     [](EmfWriter& w) {
         // The scale is 100 / 50 = 2 across and 1 down, so the box covers x 20 to 60 and y 10 to
         // 30.
         Mode(w, 8).Add(T::SetWindowExtEx, {50, 100}).Add(T::SetViewportExtEx, {100, 100});
     },
     {10, 10, 20, 20},
     {38, 18},
     {38, 38}},
    {"Isotropic",
     [](EmfWriter& w) {
         // Same extents as the row above, but both axes take the smaller scale, 1. The box stays
         // at 10 to 30, and (38,18), inside before, is now outside.
         Mode(w, 7).Add(T::SetWindowExtEx, {50, 100}).Add(T::SetViewportExtEx, {100, 100});
     },
     {10, 10, 20, 20},
     {15, 15},
     {38, 18}},
    {"FlippedExtent",
     [](EmfWriter& w) {
         // y becomes 100 - y, so rows 10 to 30 land on 70 to 90.
         Mode(w, 8)
             .Add(T::SetWindowExtEx, {100, U(-100)})
             .Add(T::SetViewportOrgEx, {0, 100})
             .Add(T::SetViewportExtEx, {100, 100});
     },
     {10, 10, 20, 20},
     {15, 85},
     {15, 15}},
    {"LoMetric", [](EmfWriter& w) { Mode(w, 2); }, {0, 0, 100, -100}, {20, 20}, {60, 60}},
    {"HiMetric", [](EmfWriter& w) { Mode(w, 3); }, {0, 0, 1000, -1000}, {20, 20}, {60, 60}},
    {"LoEnglish", [](EmfWriter& w) { Mode(w, 4); }, {0, 0, 30, -30}, {20, 20}, {60, 60}},
    {"HiEnglish", [](EmfWriter& w) { Mode(w, 5); }, {0, 0, 300, -300}, {20, 20}, {60, 60}},
    {"Twips", [](EmfWriter& w) { Mode(w, 6); }, {0, 0, 425, -425}, {20, 20}, {60, 60}},
    {"FixedModeIgnoresExtents",
     [](EmfWriter& w) {
         // The box and pixels are those of LoMetric, since the extents must change nothing in a
         // mode with fixed units.
         Mode(w, 2).Add(T::SetWindowExtEx, {1, 1}).Add(T::SetViewportExtEx, {100, 100});
     },
     {0, 0, 100, -100},
     {20, 20},
     {60, 60}},
    {"ScaleViewportExtent",
     [](EmfWriter& w) {
         Mode(w, 8).Add(T::SetWindowExtEx, {100, 100}).Add(T::SetViewportExtEx, {100, 100});
         // The words are numerator and denominator for x, then for y. The viewport grows to 200,
         // the scale to 2, and the box covers 20 to 60.
         w.Add(T::ScaleViewportExtEx, {2, 1, 2, 1});
     },
     {10, 10, 20, 20},
     {30, 30},
     {15, 15}},
    {"ScaleWindowExtent",
     [](EmfWriter& w) {
         Mode(w, 8).Add(T::SetWindowExtEx, {100, 100}).Add(T::SetViewportExtEx, {100, 100});
         // Halving the window extent to 50 also doubles the scale, so the result equals that of
         // the viewport row.
         w.Add(T::ScaleWindowExtEx, {1, 2, 1, 2});
     },
     {10, 10, 20, 20},
     {30, 30},
     {15, 15}},
    {"ZeroScaleDenominatorIgnored",
     [](EmfWriter& w) {
         Mode(w, 8).Add(T::SetWindowExtEx, {100, 100}).Add(T::SetViewportExtEx, {100, 100});
         // With the zero denominators ignored the scale stays 1. Doubling would cover (30,30) and
         // uncover (15,15).
         w.Add(T::ScaleViewportExtEx, {2, 0, 2, 0});
     },
     {10, 10, 20, 20},
     {15, 15},
     {30, 30}},
    {"WorldTranslate",
     [](EmfWriter& w) {
         w.Add(T::SetWorldTransform, {F(1), 0, 0, F(1), F(50), F(50)});
     },
     {0, 0, 20, 20},
     {60, 60},
     {10, 10}},
    {"WorldLeftMultiply", // scale first, then the translation already set
     [](EmfWriter& w) {
         w.Add(T::SetWorldTransform, {F(1), 0, 0, F(1), F(10), 0});
         // Mode 2 puts the new matrix first: 2x + 10 takes 0 to 10 onto 10 to 30.
         w.Add(T::ModifyWorldTransform, {F(2), 0, 0, F(2), 0, 0, 2});
     },
     {0, 0, 10, 10},
     {15, 5},
     {35, 5}},
    {"WorldRightMultiply", // the translation already set, then the scale
     [](EmfWriter& w) {
         w.Add(T::SetWorldTransform, {F(1), 0, 0, F(1), F(10), 0});
         // Mode 3 puts it last: 2(x + 10) takes the same box onto 20 to 40.
         w.Add(T::ModifyWorldTransform, {F(2), 0, 0, F(2), 0, 0, 3});
     },
     {0, 0, 10, 10},
     {35, 5},
     {15, 25}},
    {"WorldIdentity",
     [](EmfWriter& w) {
         w.Add(T::SetWorldTransform, {F(1), 0, 0, F(1), F(50), F(50)});
         // Mode 1 resets to identity and disregards the matrix in the record; using its zeros
         // would collapse the box to a point.
         w.Add(T::ModifyWorldTransform, {0, 0, 0, 0, 0, 0, 1});
     },
     {0, 0, 20, 20},
     {10, 10},
     {60, 60}},
    {"WorldNaNIgnored",
     [](EmfWriter& w) {
         // One NaN rejects the whole matrix, so the translation by 50 must not take effect either.
         w.Add(T::SetWorldTransform, {F(NAN), 0, 0, F(1), F(50), F(50)});
     },
     {0, 0, 20, 20},
     {10, 10},
     {60, 60}},
    {"RestoreUndoesOrigin",
     [](EmfWriter& w) {
         w.Add(T::SaveDC, {}).Add(T::SetWindowOrgEx, {U(-50), U(-50)}).Add(T::RestoreDC, {U(-1)});
     },
     {0, 0, 20, 20},
     {10, 10},
     {60, 60}},
    {"RestoreRelativeTwoLevels",
     [](EmfWriter& w) {
         w.Add(T::SaveDC, {}).Add(T::SetWindowOrgEx, {U(-20), U(-20)}).Add(T::SaveDC, {});
         // Going back two levels returns to the origin before the first save, which puts the box
         // at 0 to 10. The outside pixel is where the second saved level would put it.
         w.Add(T::SetWindowOrgEx, {U(-50), U(-50)}).Add(T::RestoreDC, {U(-2)});
     },
     {0, 0, 10, 10},
     {5, 5},
     {25, 25}},
    {"RestoreOneOfTwoLevels",
     [](EmfWriter& w) {
         w.Add(T::SaveDC, {}).Add(T::SetWindowOrgEx, {U(-20), U(-20)}).Add(T::SaveDC, {});
         // Going back one level returns to origin -20, saved second, so the box lands on 20 to 30.
         w.Add(T::SetWindowOrgEx, {U(-50), U(-50)}).Add(T::RestoreDC, {U(-1)});
     },
     {0, 0, 10, 10},
     {25, 25},
     {55, 55}},
};

class Mapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(Mapping, PlacesTheBox) {
    const MappingCase& c = GetParam();
    EmfWriter w;
    c.setup(w);
    w.Select(Stock(8)).Brush(1, 0, Rgb(255, 0, 0)).Select(1);
    // QRect's right and bottom are the last pixels inside, so adding 1 gives the exclusive edge.
    // It holds for negative heights too: height -100 from 0 gives bottom -101, and the record gets
    // -100.
    w.Rect(c.box.left(), c.box.top(), c.box.right() + 1, c.box.bottom() + 1);
    QImage image = Render(w.Finish());
    EXPECT_TRUE(Near(image.pixel(c.inside), Qt::red)) << "inside " << c.inside.x() << "," << c.inside.y();
    EXPECT_TRUE(Near(image.pixel(c.outside), Qt::white))
        << "outside " << c.outside.x() << "," << c.outside.y();
}

INSTANTIATE_TEST_SUITE_P(Player, Mapping, ::testing::ValuesIn(MappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Hatches are laid out in device pixels from the brush origin, whatever the
// mapping: the same device rectangle drawn through each of these mappings
// gets the same hatch lines. Each setup names the device box (10,10)-(90,90).
struct Box {
    // These are corner coordinates, not a position and size as in the QRect of the table above.
    int left, top, right, bottom;
};
const Box DeviceBox = {10, 10, 90, 90};

struct HatchMapping {
    const char* name;
    void (*setup)(EmfWriter&);
    Box box; // logical
};

EmfWriter& Anisotropic(EmfWriter& w) { // x: ten logical units a pixel, y: five
    Mode(w, 8).Add(T::SetWindowExtEx, {1000, 500}).Add(T::SetViewportExtEx, {100, 100});
    // Device x is (x - 500) / 10 + 20, so 400 gives 10 and 1200 gives 90. Device y is (y + 300) /
    // 5 + 7, so -285 gives 10 and 115 gives 90.
    return w.Add(T::SetWindowOrgEx, {500, U(-300)}).Add(T::SetViewportOrgEx, {20, 7});
}
EmfWriter& WorldTranslation(EmfWriter& w) {
    return w.Add(T::SetWorldTransform, {F(1), 0, 0, F(1), F(13), F(-6)});
}

// The world transform applies before the window mapping, so the combined row is the first box less
// (13, -6): 400 - 13 = 387 and -285 + 6 = -279.
const HatchMapping HatchMappings[] = {
    {"Anisotropic", [](EmfWriter& w) { Anisotropic(w); }, {400, -285, 1200, 115}},
    {"WorldTranslation", [](EmfWriter& w) { WorldTranslation(w); }, {-3, 16, 77, 96}},
    {"AnisotropicUnderWorldTranslation",
     [](EmfWriter& w) { WorldTranslation(Anisotropic(w)); },
     {387, -279, 1187, 121}},
};

QImage HatchedBox(uint32_t hatch, void (*setup)(EmfWriter&), Box box, QPoint brushOrigin = {}) {
    EmfWriter w;
    // Set before the mapping on purpose: the origin counts in device pixels, so the setup that
    // follows must not move it.
    w.Add(T::SetBrushOrgEx, {U(brushOrigin.x()), U(brushOrigin.y())});
    setup(w);
    w.Select(Stock(8)).Brush(1, 2, Rgb(0, 0, 0), hatch).Select(1);
    // A polygon, not a rectangle: its edges are the same device pixels in
    // every mapping.
    std::vector<uint32_t> words = {0, 0, 0, 0, 4};
    // Each point is one word with x in the low half and y in the high half. The uint16_t cast
    // drops the sign bits of a negative x, which would otherwise overwrite y.
    for (auto [x, y] : {std::pair{box.left, box.top},
                        {box.right, box.top},
                        {box.right, box.bottom},
                        {box.left, box.bottom}})
        words.push_back(uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16);
    w.Add(T::Polygon16, words);
    return Render(w.Finish());
}

class HatchAnchor : public ::testing::TestWithParam<uint32_t> {}; // HS_HORIZONTAL .. HS_DIAGCROSS

TEST_P(HatchAnchor, StaysOnTheDevicePixelsWhateverTheMapping) {
    const QImage expected = HatchedBox(
        GetParam(), [](EmfWriter&) {}, DeviceBox);
    // Two blank images would also be equal, so first make sure the hatch draws something.
    ASSERT_GT(InkPixels(expected), 0);
    for (const HatchMapping& mapping : HatchMappings)
        EXPECT_EQ(PixelsThatDiffer(HatchedBox(GetParam(), mapping.setup, mapping.box), expected), 0)
            << mapping.name;
}

TEST_P(HatchAnchor, StartsAtTheBrushOriginInDevicePixels) {
    const QImage expected = HatchedBox(GetParam(), [](EmfWriter&) {}, DeviceBox, {3, 5});
    // Copying from (-3,-5) shifts the picture right by 3 and down by 5, the move the brush origin
    // should cause.
    const QImage moved = HatchedBox(
                             GetParam(), [](EmfWriter&) {}, DeviceBox)
                             .copy(-3, -5, 100, 100);
    // The shift moves the box edges as well, to 13 to 93 and 15 to 95. Only the part shared with
    // the unshifted box, x 13 to 90 and y 15 to 90, can be compared.
    EXPECT_EQ(PixelsThatDiffer(moved.copy(13, 15, 77, 75), expected.copy(13, 15, 77, 75)), 0);
    for (const HatchMapping& mapping : HatchMappings)
        EXPECT_EQ(PixelsThatDiffer(HatchedBox(GetParam(), mapping.setup, mapping.box, {3, 5}), expected), 0)
            << mapping.name;
}

std::string HatchName(const ::testing::TestParamInfo<uint32_t>& info) {
    static const char* const names[] = {"Horizontal", "Vertical", "FDiagonal",
                                        "BDiagonal",  "Cross",    "DiagCross"};
    // The index stays in bounds because the range below ends before 6.
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Player, HatchAnchor, ::testing::Range(0u, 6u), HatchName);

TEST(PlayerTarget, FrameStretchesOntoTheTargetRectangle) {
    EmfWriter w; // a 100 x 100 page played into the right half of a 200 x 100 image, doubled in height
    w.Select(Stock(8)).Select(Stock(4)).Rect(0, 0, 50, 50);
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayEmfBytes(painter, QRectF(100, 0, 100, 200), w.Finish());
    // The square at 0 to 50 goes to x 100 to 150 and y 0 to 100. Row 90 is black only if the
    // height was doubled, row 110 lies below the square, and x 90 is left of the target.
    EXPECT_TRUE(Near(image.pixel(120, 90), Qt::black));
    EXPECT_TRUE(Near(image.pixel(120, 110), Qt::white));
    EXPECT_TRUE(Near(image.pixel(90, 10), Qt::white));
}

TEST(PlayerTarget, LeavesThePainterAsItWas) {
    EmfWriter w;
    // These records change the clip, the pen and the brush position on the page, so playback has
    // state to put back. The pixels are not read, so the image needs no fill.
    w.Add(T::IntersectClipRect, {0, 0, 10, 10}).Pen(1, 0, 5, Rgb(1, 2, 3)).Select(1).Rect(0, 0, 5, 5);
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(Qt::green);
    painter.translate(3, 4);
    PlayEmfBytes(painter, QRectF(0, 0, 100, 100), w.Finish());
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.transform(), QTransform::fromTranslate(3, 4));
    EXPECT_FALSE(painter.hasClipping());
}

} // namespace
