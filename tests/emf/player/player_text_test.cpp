// Text: glyphs placed by the advance array whatever the substitute font,
// alignment, the current position, height conventions, turned text, charsets,
// opaque and clipping rectangles.
#include "emf/player/emf_player.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace emf;

namespace {

using namespace playertest;
using T = EmfRecordType;

// Left edges of the runs of inked columns between rows top and bottom.
std::vector<int> InkRuns(const QImage& image, int top = 0, int bottom = -1) {
    // A negative bottom stands for the image height; the bottom row itself is not scanned.
    bottom = bottom < 0 ? image.height() : bottom;
    std::vector<int> starts;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 128;
        // A run begins only where an inked column follows a blank one, so glyphs that touch count
        // as one run. Callers therefore check the number of runs before using them.
        if (ink && !inRun)
            starts.push_back(x);
        inRun = ink;
    }
    return starts;
}

// Starts from a null rectangle and unites it with each dark pixel. Without ink the result stays
// empty, and callers test for that first.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage RenderText(const std::u16string& face, int height, uint32_t align, const std::u16string& text,
                  const std::vector<int32_t>& dx, QPoint at = {10, 40}, QSize size = {200, 100}) {
    EmfWriter w(size);
    // Background mode 1 is transparent, which keeps a filled text cell from being taken for ink.
    w.Font(1, height, face).Select(1).Add(T::SetBkMode, {1}).Add(T::SetTextAlign, {align});
    w.Text(at.x(), at.y(), text, dx);
    return Render(w.Finish(), size);
}

class DxPlacement : public ::testing::TestWithParam<const char16_t*> {};

TEST_P(DxPlacement, GlyphsSitWhereTheAdvancesSay) {
    // An l has a single stem and so gives one run. An advance of 37 leaves gaps between the glyphs
    // at this size.
    QImage image = RenderText(GetParam(), -30, 0, u"llll", {37, 37, 37, 37});
    std::vector<int> runs = InkRuns(image);
    ASSERT_EQ(runs.size(), 4u);
    // Compares distances between neighbours, not absolute positions, because the blank space left
    // of the stem differs between fonts.
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_NEAR(runs[i] - runs[i - 1], 37, 1);
}

INSTANTIATE_TEST_SUITE_P(Player, DxPlacement,
                         ::testing::Values(u"Arial", u"Courier New", u"Times New Roman", u"No Such Face"));

TEST(TextLayout, WithoutAdvancesTheFontLaysOut) {
    // Courier New is fixed pitch: 0.6 em per character.
    std::vector<int> runs = InkRuns(RenderText(u"Courier New", -30, 0, u"llll", {}));
    ASSERT_EQ(runs.size(), 4u);
    // 0.6 of a 30-pixel em is 18 pixels.
    EXPECT_NEAR(runs[1] - runs[0], 18, 1);
}

struct AlignCase {
    const char* name;
    uint32_t align;
    // Each flag says whether ink reaches past the reference point on that side. Centred text
    // reaches both left and right.
    bool inkLeftOfX, inkRightOfX, inkAboveY, inkBelowY;
};
QRV_ROW_PRINTS_NAME(AlignCase)

const AlignCase AlignCases[] = {
    {"LeftTop", 0, false, true, false, true}, {"Right", 2, true, false, false, true},
    {"Center", 6, true, true, false, true},   {"Baseline", 24, false, true, true, false},
    {"Bottom", 8, false, true, true, false},
};

class Alignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, PlacesTextAroundTheReference) {
    const AlignCase& c = GetParam();
    // H has no descender, so with baseline alignment no ink may fall below the reference.
    QRect ink = InkBox(RenderText(u"Arial", -30, c.align, u"HHHH", {}, {100, 50}));
    ASSERT_FALSE(ink.isEmpty());
    // The limits sit two pixels either side of the reference (100,50), so a blurred or slightly
    // offset edge does not flip a result.
    EXPECT_EQ(ink.left() < 98, c.inkLeftOfX);
    EXPECT_EQ(ink.right() > 102, c.inkRightOfX);
    EXPECT_EQ(ink.top() < 48, c.inkAboveY);
    EXPECT_EQ(ink.bottom() > 52, c.inkBelowY);
}

INSTANTIATE_TEST_SUITE_P(Player, Alignment, ::testing::ValuesIn(AlignCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, UpdateCpContinuesFromTheLastString) {
    EmfWriter w(QSize(200, 100));
    w.Font(1, -30, u"Arial")
        .Select(1)
        .Add(T::SetBkMode, {1})
        .Add(T::SetTextAlign, {1})
        .Add(T::MoveToEx, {10, 30});
    // The points (0,0) are ignored in favour of the current position. The first string starts at x
    // 10 and advances by 25 + 25, so the second starts at 60; if both began at one point, only two
    // runs would appear.
    w.Text(0, 0, u"ll", {25, 25}).Text(0, 0, u"ll", {25, 25});
    std::vector<int> runs = InkRuns(Render(w.Finish(), QSize(200, 100)));
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_NEAR(runs[2] - runs[0], 50, 1);
    EXPECT_LT(runs[0], 20);
}

TEST(TextLayout, NegativeHeightIsTheEmAndPositiveTheCell) {
    QRect em = InkBox(RenderText(u"Arial", -60, 0, u"H", {}));
    QRect cell = InkBox(RenderText(u"Arial", 60, 0, u"H", {}));
    // Arial's cell is 1.15 em, so the cell-height H is 1/1.15 of the other.
    EXPECT_NEAR(cell.height() * 1.15, em.height(), 2.5);
    // 60 * 0.716 is about 43 pixels; the cell-height H above comes to about 37.
    EXPECT_NEAR(em.height(), 60 * 0.716, 2); // cap height of Arial
}

// One tall glyph, turned by the string's escapement and the glyphs'
// orientation; orientation counts only in the advanced graphics mode (which
// each text record names).
struct TurnCase {
    const char* name;
    // Both angles are in tenths of a degree, so 900 is a quarter turn.
    int escapement, orientation;
    uint32_t graphicsMode;
    bool lying; // the glyph's ink is wider than tall
};
QRV_ROW_PRINTS_NAME(TurnCase)

const TurnCase TurnCases[] = {
    {"Upright", 0, 0, 1, false},
    {"EscapementTurnsTheGlyphs", 900, 900, 1, true},
    {"CompatibleModeIgnoresOrientation", 0, 900, 1, false},
    {"AdvancedModeTurnsGlyphsByOrientation", 0, 900, 2, true},
    {"AdvancedModeKeepsGlyphsUprightAlongATurnedString", 900, 0, 2, false},
};

class Turning : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turning, GlyphsFollowOrientationInAdvancedMode) {
    const TurnCase& c = GetParam();
    EmfWriter w(QSize(200, 200));
    w.Font(1, -60, u"Arial", 400, 0, c.escapement, c.orientation);
    // The baseline reference is the middle of a 200 x 200 page, so the glyph stays in view
    // whichever way it turns.
    w.Select(1).Add(T::SetBkMode, {1}).Add(T::SetTextAlign, {24}).Text(100, 100, u"l", {}, 0, c.graphicsMode);
    QRect ink = InkBox(Render(w.Finish(), QSize(200, 200)));
    ASSERT_FALSE(ink.isEmpty());
    // Comparing width with height detects a quarter turn but not its direction.
    EXPECT_EQ(ink.width() > ink.height(), c.lying) << ink.width() << " x " << ink.height();
}

INSTANTIATE_TEST_SUITE_P(Player, Turning, ::testing::ValuesIn(TurnCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CharsetCase {
    const char* name;
    uint8_t charSet;
    char byte;
    // The character the byte must decode to: 0xC0 is U+00C0 in the Ansi charset but U+0410 in the
    // Russian one.
    const char16_t* same;
};
QRV_ROW_PRINTS_NAME(CharsetCase)

const CharsetCase CharsetCases[] = {
    {"Ansi", 0, '\xC0', u"\u00C0"},
    {"Russian", 0xCC, '\xC0', u"\u0410"},
    {"EastEurope", 0xEE, '\xC8', u"\u010C"},
    {"AnsiEuro", 0, '\x80', u"\u20AC"},
};

class Charset : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(Charset, AnsiBytesDecodeByTheFontCharset) {
    const CharsetCase& c = GetParam();
    EmfWriter ansi, wide;
    // Both pages get the same font and charset, so they differ only in the kind of text record.
    for (EmfWriter* w : {&ansi, &wide})
        w->Font(1, -40, u"Arial", 400, c.charSet).Select(1).Add(T::SetBkMode, {1});
    ansi.TextA(10, 10, std::string(1, c.byte));
    wide.Text(10, 10, c.same);
    QImage a = Render(ansi.Finish()), b = Render(wide.Finish());
    // Guards the comparison below, which two empty pages would also pass.
    EXPECT_GT(InkPixels(a), 20);
    EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(Player, Charset, ::testing::ValuesIn(CharsetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextRectangles, OpaqueFillsTheRectangleWithTheBackground) {
    EmfWriter w;
    // Option 2 fills the record's rectangle. The red pixel is probed at row 90, far below the text
    // at 10, so the text cell cannot be what coloured it.
    w.Add(T::SetBkColor, {Rgb(255, 0, 0)}).Text(10, 10, u"x", {}, 0x2);
    QImage image = Render(w.Finish());
    EXPECT_TRUE(Near(image.pixel(25, 90), Qt::red));
    EXPECT_TRUE(Near(image.pixel(75, 90), Qt::white));
}

TEST(TextRectangles, ClippedKeepsInkInsideTheRectangle) {
    EmfWriter w(QSize(200, 100));
    // Eight H's of this size run well past x 50 when unclipped; option 4 has to cut them.
    w.Font(1, -30, u"Arial").Select(1).Add(T::SetBkMode, {1}).Text(20, 20, u"HHHHHHHH", {}, 0x4);
    QRect ink = InkBox(Render(w.Finish(), QSize(200, 100)));
    // Without ink the box is empty and its right edge is -1, which would pass the next check.
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.right(), 50);
}

TEST(TextRectangles, OpaqueModeFillsTheTextCell) {
    EmfWriter w;
    // The background mode is left at its opaque default. Two advances of 20 make the cell reach
    // from x 10 to 50, and the dots sit low at the baseline, so (15,12) shows background and
    // (60,12) is outside.
    w.Add(T::SetBkColor, {Rgb(255, 0, 0)}).Font(1, -20, u"Arial").Select(1).Text(10, 10, u"..", {20, 20});
    QImage image = Render(w.Finish());
    EXPECT_TRUE(Near(image.pixel(15, 12), Qt::red));
    EXPECT_TRUE(Near(image.pixel(60, 12), Qt::white));
}

} // namespace
