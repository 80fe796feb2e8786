// GDI's own rules where a page drawn by GDI and by the player once parted:
// text turned on a page whose y axis points up, styled and thin pens, the
// reserved byte of 32-bit bitmaps, the edges of boxes in every mapping, the
// frame of a page far from the origin, hatched and pattern pens, and shapes
// with far more points than pixels. Each case is a small EMF whose expected
// pixels follow from the rule, not from a picture the player drew.
#include "emf/player/emf_player.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/support/emf_builder.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

using namespace emf;

namespace {

using playertest::F;
using playertest::Near;
using playertest::Render;
using playertest::Rgb;
using playertest::Stock;
using T = EmfRecordType;

const QColor Black = Qt::black, White = Qt::white, Red = Qt::red, Blue = Qt::blue;

// A page of 100 x 100 reference pixels (4 a millimetre) played into an image
// of 100 x 100 pixels, unless the case changes the reference device.
struct Page {
    qrvtest::EmfRecipe recipe = [] {
        qrvtest::EmfRecipe r;
        r.frame = {0, 0, 2500, 2500};
        r.devicePixels = {400, 400};
        r.deviceMillimeters = {100, 100};
        r.handles = 8;
        return r;
    }();

    Page& Add(T type, std::vector<uint32_t> words, const std::vector<uint8_t>& tail = {}) {
        qrvtest::EmfRecord record{uint32_t(type), {}};
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i)
                record.payload.push_back(uint8_t(w >> (8 * i)));
        record.payload.insert(record.payload.end(), tail.begin(), tail.end());
        recipe.records.push_back(std::move(record));
        return *this;
    }
    Page& Line(int x0, int y0, int x1, int y1) {
        return Add(T::MoveToEx, {uint32_t(x0), uint32_t(y0)}).Add(T::LineTo, {uint32_t(x1), uint32_t(y1)});
    }
    // EXTCREATEFONTINDIRECTW of an Arial of `height` turned by `escapement`
    // tenths of a degree, selected.
    Page& TurnedFont(int height, int escapement) {
        std::vector<uint32_t> words = {
            1, uint32_t(height), 0, uint32_t(escapement), uint32_t(escapement), 400, 0, 0};
        std::u16string face = u"Arial";
        face.resize(32, u'\0');
        for (size_t i = 0; i < 32; i += 2)
            words.push_back(uint32_t(face[i]) | uint32_t(face[i + 1]) << 16);
        words.resize(words.size() + (320 - 92) / 4, 0);
        return Add(T::ExtCreateFontIndirectW, words).Add(T::SelectObject, {1});
    }
    // EXTTEXTOUTW in the compatible graphics mode, with advances when given.
    Page& Text(int x, int y, const std::u16string& text, const std::vector<int32_t>& dx = {},
               uint32_t options = 0) {
        const uint32_t chars = uint32_t(text.size()), stringBytes = (chars * 2 + 3) & ~3u;
        const uint32_t offDx = dx.empty() ? 0 : 76 + stringBytes;
        std::vector<uint32_t> words = {0,     0,  0,       0, 1, F(1), F(1), uint32_t(x), uint32_t(y),
                                       chars, 76, options, 0, 0, 0,    0,    offDx};
        std::u16string padded = text;
        padded.resize((text.size() + 1) & ~size_t(1), u'\0');
        for (size_t i = 0; i < padded.size(); i += 2)
            words.push_back(uint32_t(padded[i]) | uint32_t(padded[i + 1]) << 16);
        for (int32_t d : dx)
            words.push_back(uint32_t(d));
        return Add(T::ExtTextOutW, words);
    }
    // A y-up page: logical (x, y) is image (x, 100 - y).
    Page& YUp() {
        Add(T::SetMapMode, {8}).Add(T::SetWindowExtEx, {100, uint32_t(-100)});
        return Add(T::SetViewportExtEx, {100, 100}).Add(T::SetViewportOrgEx, {0, 100});
    }
    // EXTCREATEPEN of a geometric pen with flat ends drawn with a brush,
    // with a DIB after the fixed fields when given; selected.
    Page& BrushPen(uint32_t width, uint32_t brushStyle, uint32_t color, uint32_t hatch,
                   const std::vector<uint8_t>& bmi = {}, const std::vector<uint8_t>& bits = {}) {
        const uint32_t offBmi = bmi.empty() ? 0 : 52, offBits = bmi.empty() ? 0 : 52 + uint32_t(bmi.size());
        std::vector<uint8_t> tail = bmi;
        tail.insert(tail.end(), bits.begin(), bits.end());
        Add(T::ExtCreatePen,
            {1, offBmi, uint32_t(bmi.size()), offBits, uint32_t(bits.size()), 0x10000 | 0x200, width,
             brushStyle, color, hatch, 0},
            tail);
        return Add(T::SelectObject, {1});
    }
};

std::vector<uint8_t> Bytes(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(w >> (8 * i)));
    return bytes;
}

// A BITMAPINFOHEADER of a bottom-up DIB without a colour table.
std::vector<uint8_t> InfoHeader(int width, int height, int bitCount, uint32_t imageSize) {
    return Bytes(
        {40, uint32_t(width), uint32_t(height), uint32_t(bitCount) << 16 | 1, 0, imageSize, 0, 0, 0, 0});
}

// The share of the pixels of `area` that are `color`, between `least` and
// `most`.
struct Area {
    QRect area;
    QColor color;
    double least = 1, most = 1;
};

double Share(const QImage& image, const QRect& area, const QColor& color) {
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            hits += Near(image.pixel(x, y), color, 12);
    return double(hits) / (area.width() * area.height());
}

struct RuleCase {
    const char* name;
    void (*draw)(Page&);
    std::vector<Area> expected;
};

const RuleCase RuleCases[] = {
    // An axis title at escapement 270 degrees on a y-up page reads upwards:
    // the baseline runs up from the reference point and the glyphs stand to
    // its left.
    {"TurnedTextOnYUpPageReadsUpwards",
     [](Page& p) {
         p.YUp().TurnedFont(-16, 2700).Add(T::SetBkMode, {1}).Add(T::SetTextAlign, {0x18});
         p.Text(50, 50, u"HHHH");
     },
     {{{36, 10, 14, 38}, Black, 0.05, 1}, {{0, 53, 100, 47}, White}, {{53, 0, 47, 100}, White}}},
    // ... and centred text is centred on its point along the axis.
    {"TurnedCentredTextOnYUpPageStraddlesItsPoint",
     [](Page& p) {
         p.YUp().TurnedFont(-16, 2700).Add(T::SetBkMode, {1}).Add(T::SetTextAlign, {0x18 | 6});
         p.Text(50, 50, u"HHHHHH");
     },
     {{{36, 22, 14, 26}, Black, 0.05, 1},
      {{36, 52, 14, 26}, Black, 0.05, 1},
      {{53, 0, 47, 100}, White},
      {{0, 0, 100, 10}, White},
      {{0, 90, 100, 10}, White}}},
    // Text that updates the current position moves it by its whole advance:
    // with ETO_PDY, up as well as across, so the second string starts 30
    // units above the first one's baseline.
    {"UpdatedPositionFollowsVerticalAdvances",
     [](Page& p) {
         p.TurnedFont(-16, 0)
             .Add(T::SetBkMode, {1})
             .Add(T::SetTextAlign, {0x18 | 1})
             .Add(T::MoveToEx, {10, 70});
         p.Text(0, 0, u"H", {20, 30}, 0x2000).Text(0, 0, u"H");
     },
     {{{10, 58, 14, 12}, Black, 0.05, 1}, {{30, 28, 14, 12}, Black, 0.05, 1}, {{26, 50, 74, 50}, White}}},
    // ALPHABLEND reads the top byte of 32-bit pixels as alpha even where
    // bit fields leave it out of the colours: a transparent red pixel
    // (left) and an opaque blue one (right).
    {"AlphaBlendReadsAlphaOutsideTheBitFields",
     [](Page& p) {
         std::vector<uint8_t> tail =
             Bytes({40, 2, 1, 32u << 16 | 1, 3, 8, 0, 0, 0, 0, 0xFF0000, 0xFF00, 0xFF});
         tail.insert(tail.end(), {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF});
         p.Add(T::AlphaBlend, {0, 0,    0, 0, 0, 0, 100, 100, 0x01FF0000, 0, 0, F(1), 0,
                               0, F(1), 0, 0, 0, 0, 108, 52,  160,        8, 2, 1},
               tail);
     },
     {{{2, 2, 46, 96}, White}, {{52, 2, 46, 96}, Blue}}},
    // CREATEPEN styles of width 1 are cosmetic: dots of 3 and gaps of 3
    // device pixels, dashes of 18 and gaps of 6, dash-dots 9, 6, 3, 6.
    {"DottedPenOfWidthOneIsCosmetic",
     [](Page& p) {
         p.Add(T::SetBkMode, {1})
             .Add(T::CreatePen, {1, 2, 1, 0, 0})
             .Add(T::SelectObject, {1})
             .Line(0, 50, 100, 50);
     },
     {{{0, 50, 3, 1}, Black}, {{3, 50, 3, 1}, White}, {{6, 50, 3, 1}, Black}, {{9, 50, 3, 1}, White}}},
    {"DashDotPenOfWidthOneIsCosmetic",
     [](Page& p) {
         p.Add(T::SetBkMode, {1})
             .Add(T::CreatePen, {1, 3, 1, 0, 0})
             .Add(T::SelectObject, {1})
             .Line(0, 50, 100, 50);
     },
     {{{0, 50, 9, 1}, Black}, {{9, 50, 6, 1}, White}, {{15, 50, 3, 1}, Black}, {{18, 50, 6, 1}, White}}},
    {"DashedPenOfWidthOneIsCosmeticUnderAScale", // four device pixels a logical unit
     [](Page& p) {
         p.Add(T::SetMapMode, {8}).Add(T::SetWindowExtEx, {25, 25}).Add(T::SetViewportExtEx, {100, 100});
         p.Add(T::SetBkMode, {1})
             .Add(T::CreatePen, {1, 1, 1, 0, 0})
             .Add(T::SelectObject, {1})
             .Line(0, 12, 25, 12);
     },
     {{{0, 47, 18, 3}, Black, 0.33, 0.34},
      {{18, 40, 6, 20}, White},
      {{24, 47, 18, 3}, Black, 0.33, 0.34},
      {{0, 40, 100, 6}, White},
      {{0, 51, 100, 9}, White}}},
    // STRETCHDIBITS of a 32-bit BI_RGB bitmap: the fourth byte is reserved,
    // not alpha, whether it is zero (left) or not (right).
    {"BitmapReservedByteIsNotAlpha",
     [](Page& p) {
         std::vector<uint8_t> tail = InfoHeader(2, 1, 32, 8);
         tail.insert(tail.end(), {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x80});
         p.Add(T::StretchDIBits, {0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 80, 40, 120, 8, 0, 0x00CC0020, 100, 100},
               tail);
     },
     {{{2, 2, 46, 96}, Red}, {{52, 2, 46, 96}, Blue}}},
    // A page recorded at 1,016 dpi played at a tenth of it: pens of 1, 2 and
    // 3 reference pixels are each one solid device pixel wide.
    {"PensThinnerThanAPixelDrawOneSolidPixel",
     [](Page& p) {
         p.recipe.devicePixels = {4000, 4000};
         for (uint32_t width : {1u, 2u, 3u}) {
             p.Add(T::CreatePen, {width, 0, width, 0, 0}).Add(T::SelectObject, {width});
             p.Line(100, int(width) * 250, 900, int(width) * 250);
         }
     },
     {{{10, 24, 80, 3}, Black, 0.33, 0.67},
      {{10, 49, 80, 3}, Black, 0.33, 0.67},
      {{10, 74, 80, 3}, Black, 0.33, 0.67},
      {{10, 28, 80, 20}, White}}},
    // The frame goes to reference pixels by the header's millimetres, as GDI
    // converts it; the micrometres here claim a device 1.6 % larger.
    {"FrameFarFromTheOriginGoesByMillimetres",
     [](Page& p) {
         p.recipe.frame = {20000, 20000, 22500, 22500};
         p.recipe.devicePixels = {1000, 1000};
         p.recipe.deviceMillimeters = {250, 250};
         p.recipe.deviceMicrometers = SizeL{254000, 254000};
         p.Add(T::SelectObject, {Stock(8)}).Add(T::CreateBrushIndirect, {1, 0, Rgb(255, 0, 0), 0});
         p.Add(T::SelectObject, {1}).Add(T::Rectangle, {800, 800, 850, 850});
     },
     {{{0, 0, 50, 50}, Red}, {{51, 0, 49, 100}, White}, {{0, 51, 100, 49}, White}}},
    // A geometric pen 12 pixels wide drawn with a vertical hatch: lines
    // across the stroke, one pixel in eight, on a transparent background.
    {"HatchedGeometricPenDrawsItsHatch",
     [](Page& p) { p.Add(T::SetBkMode, {1}).BrushPen(12, 2, Rgb(0, 0, 255), 1).Line(0, 50, 100, 50); },
     {{{4, 45, 92, 10}, Blue, 0.1, 0.15}, {{4, 45, 92, 10}, White, 0.85, 0.9}, {{0, 0, 100, 40}, White}}},
    // ... and one drawn with a DIB pattern of one red and one white column.
    {"PatternGeometricPenDrawsItsPattern",
     [](Page& p) {
         p.BrushPen(12, 5, Rgb(0, 0, 255), 0, InfoHeader(2, 1, 24, 8), {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0});
         p.Line(0, 50, 100, 50);
     },
     {{{4, 45, 92, 10}, Red, 0.45, 0.55}, {{4, 45, 92, 10}, White, 0.45, 0.55}}},
};

QRV_ROW_PRINTS_NAME(RuleCase)

class GdiRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(GdiRule, DrawsWhatTheRuleSays) {
    Page page;
    GetParam().draw(page);
    QImage image = Render(qrvtest::BuildEmf(page.recipe));
    for (const Area& a : GetParam().expected) {
        double share = Share(image, a.area, a.color);
        EXPECT_TRUE(share >= a.least - 1e-9 && share <= a.most + 1e-9)
            << a.color.name().toStdString() << " in " << a.area.x() << "," << a.area.y() << " "
            << a.area.width() << "x" << a.area.height() << ": " << share << ", not " << a.least << ".."
            << a.most;
    }
}

INSTANTIATE_TEST_SUITE_P(Player, GdiRule, ::testing::ValuesIn(RuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Box edges: a box covers its left and top device pixel and leaves out its
// right and bottom one (GDI's compatible graphics mode, in which pages are
// recorded), pen and brush alike, in every mapping. Each mapping draws the
// device boxes (20,20)-(40,40) and (60,60)-(62,62) through its own units,
// and where a logical unit is a device pixel, the box (70,70)-(71,71).
struct BoxMapping {
    const char* name;
    void (*setup)(Page&);
    double unitsPerPixel; // logical units a device pixel, both axes
    bool yUp;             // logical y = 100 - device y
};

const BoxMapping BoxMappings[] = {
    {"Text", [](Page&) {}, 1, false},
    {"WorldScale",
     [](Page& p) {
         p.Add(T::SetWorldTransform, {F(2), 0, 0, F(2), 0, 0});
     },
     0.5, false},
    {"AnisotropicScale",
     [](Page& p) {
         p.Add(T::SetMapMode, {8}).Add(T::SetWindowExtEx, {50, 50}).Add(T::SetViewportExtEx, {100, 100});
     },
     0.5, false},
    {"YUp", [](Page& p) { p.YUp(); }, 1, true},
};

QRV_ROW_PRINTS_NAME(BoxMapping)

enum class Shape { Rectangle, Ellipse, RoundRect };

// The smallest rectangle holding every pixel of `area` that is not white.
QRect InkBounds(const QImage& image, const QRect& area) {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!Near(image.pixel(x, y), White, 0))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

class BoxEdges : public ::testing::TestWithParam<std::tuple<BoxMapping, Shape>> {};

void DrawBox(Page& p, const BoxMapping& m, Shape shape, int left, int top, int right, int bottom) {
    auto x = [&m](int device) { return uint32_t(std::lround(device * m.unitsPerPixel)); };
    auto y = [&m](int device) {
        return uint32_t(std::lround((m.yUp ? 100 - device : device) * m.unitsPerPixel));
    };
    std::vector<uint32_t> box = {x(left), y(top), x(right), y(bottom)};
    if (shape == Shape::RoundRect) {
        box.push_back(x(8));
        box.push_back(x(8));
    }
    p.Add(shape == Shape::Rectangle ? T::Rectangle
          : shape == Shape::Ellipse ? T::Ellipse
                                    : T::RoundRect,
          box);
}

TEST_P(BoxEdges, CoverTheSameDevicePixelsInEveryMapping) {
    const auto& [mapping, shape] = GetParam();
    Page page;
    mapping.setup(page);
    page.Add(T::CreateBrushIndirect, {1, 0, Rgb(255, 0, 0), 0}).Add(T::SelectObject, {1});
    DrawBox(page, mapping, shape, 20, 20, 40, 40);
    DrawBox(page, mapping, shape, 60, 60, 62, 62);
    QImage image = Render(qrvtest::BuildEmf(page.recipe));
    EXPECT_EQ(InkBounds(image, {10, 10, 40, 40}), QRect(20, 20, 20, 20));
    EXPECT_TRUE(Near(image.pixel(30, 30), Red));
    const QRect small = InkBounds(image, {55, 55, 12, 12});
    EXPECT_FALSE(small.isEmpty()) << "the small box vanished";
    EXPECT_TRUE(QRect(60, 60, 2, 2).contains(small)) << "the small box reaches beyond its pixels";
    if (mapping.unitsPerPixel == 1) { // a box of one device pixel, drawn by its pen alone
        Page outline;
        mapping.setup(outline);
        outline.Add(T::SelectObject, {Stock(5)});
        DrawBox(outline, mapping, shape, 70, 70, 71, 71);
        EXPECT_EQ(InkBounds(Render(qrvtest::BuildEmf(outline.recipe)), {60, 60, 20, 20}),
                  QRect(70, 70, 1, 1));
    }
}

std::string BoxName(const ::testing::TestParamInfo<std::tuple<BoxMapping, Shape>>& info) {
    static const char* const shapes[] = {"Rectangle", "Ellipse", "RoundRect"};
    return std::string(std::get<0>(info.param).name) + shapes[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Player, BoxEdges,
                         ::testing::Combine(::testing::ValuesIn(BoxMappings),
                                            ::testing::Values(Shape::Rectangle, Shape::Ellipse,
                                                              Shape::RoundRect)),
                         BoxName);

// Shapes with far more points than pixels are filled by their fill rule on
// the device's rows: one polygon traces a circle three times round and an
// overlapping one twice, the same way, 12,000 points a turn. The winding
// number is 3 in the first circle, 2 in the second and 5 where they
// overlap: the winding rule fills both, the alternate rule the first one
// without the overlap. Every pixel whose centre is clear of the circles'
// edges is what the rule makes of it.
struct Circle {
    double x, y, r;
    int turns;
};
const Circle Circles[] = {{40, 50, 30, 3}, {62, 50, 30, 2}};

class DenseFill : public ::testing::TestWithParam<uint32_t> {}; // the poly fill mode

TEST_P(DenseFill, FollowsTheFillRule) {
    Page page;
    constexpr int PerTurn = 12000;
    std::vector<uint32_t> words = {0, 0, 100, 100, 5 * PerTurn};
    for (const Circle& c : Circles)
        for (int i = 0; i < c.turns * PerTurn; ++i) {
            double a = 2 * std::numbers::pi * i / PerTurn;
            // hundredths of a pixel, through a window of 10,000 units
            words.push_back(uint32_t(std::lround((c.x + c.r * std::cos(a)) * 100)));
            words.push_back(uint32_t(std::lround((c.y + c.r * std::sin(a)) * 100)));
        }
    page.Add(T::SetMapMode, {8}).Add(T::SetWindowExtEx, {10000, 10000}).Add(T::SetViewportExtEx, {100, 100});
    page.Add(T::SetPolyFillMode, {GetParam()})
        .Add(T::SelectObject, {Stock(8)})
        .Add(T::SelectObject, {Stock(4)});
    page.Add(T::Polygon, words);
    QImage image = Render(qrvtest::BuildEmf(page.recipe));
    int wrong = 0, checked = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            int winding = 0;
            bool nearEdge = false;
            for (const Circle& c : Circles) {
                double d = std::hypot(x + 0.5 - c.x, y + 0.5 - c.y) - c.r;
                winding += d < 0 ? c.turns : 0;
                nearEdge |= std::abs(d) < 1;
            }
            if (nearEdge)
                continue;
            bool filled = GetParam() == 2 ? winding != 0 : winding % 2 == 1;
            ++checked;
            wrong += Near(image.pixel(x, y), filled ? Black : White) ? 0 : 1;
        }
    EXPECT_GT(checked, 8000);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Player, DenseFill, ::testing::Values(1u, 2u), [](const auto& info) {
    return std::string(info.param == 2 ? "Winding" : "Alternate");
});

} // namespace
