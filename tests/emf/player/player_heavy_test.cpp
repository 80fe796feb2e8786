// Heavy pages: shapes of more points than the device can show reach Qt with
// no more points than their outline on the device, and draw as before; a
// bitmap drawn by many records is decoded once, so the page's pixel budget
// does not stop the later records.
#include "emf/dib/dib.h"
#include "emf/player/emf_player.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/support/row_name.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace platform;
using namespace emf;

namespace {

using namespace playertest;
using T = EmfRecordType;

// A paint device that draws nothing and notes the most points any one
// primitive handed to it had.
class PointCountingEngine : public QPaintEngine {
public:
    PointCountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int count, PolygonDrawMode) override { Note(count); }
    void drawPath(const QPainterPath& path) override { Note(path.elementCount()); }
    Type type() const override { return QPaintEngine::User; }
    int mostPoints = 0;

private:
    void Note(int count) { mostPoints = std::max(mostPoints, count); }
};

class PointCountingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable PointCountingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1000;
        }
    }
};

// A hundred logical units to the pixel, so that neighbouring points of a
// dense shape lie a fraction of a pixel apart.
EmfWriter& FineMapping(EmfWriter& w) {
    return w.Add(T::SetMapMode, {8})
        .Add(T::SetWindowExtEx, {10000, 10000})
        .Add(T::SetViewportExtEx, {100, 100});
}

using Points = std::vector<std::pair<int, int>>;

// The outline of the square (left, top)-(right, bottom), clockwise from the
// top left corner and back to it, with `perEdge` points along each edge
// (the corner first).
Points Square(int left, int top, int right, int bottom, int perEdge) {
    Points points;
    const std::pair<int, int> corners[] = {
        {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    for (int edge = 0; edge < 4; ++edge) {
        auto [x0, y0] = corners[edge];
        auto [x1, y1] = corners[edge + 1];
        for (int i = 0; i < perEdge; ++i)
            points.push_back({x0 + (x1 - x0) * i / perEdge, y0 + (y1 - y0) * i / perEdge});
    }
    points.push_back(corners[4]);
    return points;
}

void AddPoints(std::vector<uint32_t>& words, const Points& points) {
    for (auto [x, y] : points) {
        words.push_back(uint32_t(x));
        words.push_back(uint32_t(y));
    }
}

// POLYGON, POLYLINE, POLYBEZIER: bounds, count, points.
void Poly(EmfWriter& w, T type, const Points& points) {
    std::vector<uint32_t> words = {0, 0, 0, 0, uint32_t(points.size())};
    AddPoints(words, points);
    w.Add(type, words);
}

void PolyPolygon(EmfWriter& w, const std::vector<Points>& figures) {
    std::vector<uint32_t> words = {0, 0, 0, 0, uint32_t(figures.size()), 0};
    for (const Points& figure : figures) {
        words.push_back(uint32_t(figure.size()));
        words[5] += uint32_t(figure.size());
    }
    for (const Points& figure : figures)
        AddPoints(words, figure);
    w.Add(T::PolyPolygon, words);
}

// Straight Béziers along the square's edges, `perEdge` of them each.
Points StraightBeziers(int perEdge) {
    const Points ends = Square(1000, 1000, 9000, 9000, perEdge);
    Points points = {ends.front()};
    for (size_t i = 1; i < ends.size(); ++i) {
        auto [x0, y0] = ends[i - 1];
        auto [x1, y1] = ends[i];
        points.push_back({x0 + (x1 - x0) / 3, y0 + (y1 - y0) / 3});
        points.push_back({x0 + 2 * (x1 - x0) / 3, y0 + 2 * (y1 - y0) / 3});
        points.push_back({x1, y1});
    }
    return points;
}

// A shape drawn from `perEdge` points along each edge of its squares; the
// outline on the device is the same for any count.
struct DenseShape {
    const char* name;
    std::function<void(EmfWriter&, int perEdge)> draw;
    // Elements Qt may get: the outline's length on the device in quarter
    // pixels, times the elements of a step (3 for a curve).
    int mostElements;
};

const DenseShape DenseShapes[] = {
    {"Polygon", [](EmfWriter& w, int n) { Poly(w, T::Polygon, Square(1000, 1000, 9000, 9000, n)); }, 4 * 320},
    {"PolylineWithAWidePen",
     [](EmfWriter& w, int n) {
         w.Pen(2, 0, 300, Rgb(0, 0, 255)).Select(2);
         Poly(w, T::Polyline, Square(1000, 1000, 9000, 9000, n));
     },
     4 * 320},
    {"PolyPolygon",
     [](EmfWriter& w, int n) {
         PolyPolygon(w, {Square(1000, 1000, 9000, 9000, n), Square(3000, 3000, 7000, 7000, n)});
     },
     4 * 480},
    {"PolyBezier", [](EmfWriter& w, int n) { Poly(w, T::PolyBezier, StraightBeziers(n)); }, 3 * 4 * 320},
    {"FilledPath",
     [](EmfWriter& w, int n) {
         w.Add(T::BeginPath, {});
         Poly(w, T::Polygon, Square(1000, 1000, 9000, 9000, n));
         w.Add(T::EndPath, {}).Add(T::StrokeAndFillPath, {0, 0, 0, 0});
     },
     4 * 320},
};

std::vector<uint8_t> DensePage(const DenseShape& shape, int perEdge) {
    EmfWriter w;
    FineMapping(w).Brush(1, 0, Rgb(255, 0, 0)).Select(1);
    shape.draw(w, perEdge);
    return w.Finish();
}

QRV_ROW_PRINTS_NAME(DenseShape)

class Dense : public ::testing::TestWithParam<DenseShape> {};

// Two thousand points an edge, 0.04 pixels apart, draw the pixels that the
// corners alone draw.
TEST_P(Dense, DrawsAsItsOutline) {
    PlaybackReport report;
    const QImage dense = Render(DensePage(GetParam(), 2000), QSize(100, 100), &report);
    EXPECT_TRUE(report.Clean());
    const QImage outline = Render(DensePage(GetParam(), 1));
    ASSERT_GT(InkPixels(outline), 0);
    EXPECT_EQ(PixelsThatDiffer(dense, outline), 0);
}

// Qt gets no more points than a quarter-pixel step along the outline gives.
TEST_P(Dense, ReachesQtWithThePointsTheDeviceShows) {
    PointCountingDevice device;
    QPainter painter(&device);
    PlayEmfBytes(painter, QRectF(0, 0, 100, 100), DensePage(GetParam(), 2000));
    painter.end();
    EXPECT_GT(device.engine.mostPoints, 0);
    EXPECT_LE(device.engine.mostPoints, GetParam().mostElements + 16);
}

INSTANTIATE_TEST_SUITE_P(Player, Dense, ::testing::ValuesIn(DenseShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// A thousand points between 50.1 and 50.9 pixels on each axis: a dot of the
// pen where they are, no more.
TEST(Dense, PointsWithinAPixelDrawADot) {
    Points points;
    for (int i = 0; i < 1000; ++i)
        points.push_back({5010 + i % 80, 5010 + (i * 7) % 80});
    EmfWriter w;
    FineMapping(w).Brush(1, 0, Rgb(255, 0, 0)).Select(1);
    Poly(w, T::Polygon, points);
    const QImage image = Render(w.Finish());
    const int inDot = InkPixels(image.copy(50, 50, 2, 2));
    EXPECT_GT(inDot, 0);
    EXPECT_EQ(InkPixels(image), inDot);
}

// An RLE8 bitmap of `size` whose every row is one run after another of
// colour index 1, the table holding `colors`.
EncodedDib Rle8(QSize size, std::initializer_list<QColor> colors, uint8_t index) {
    std::vector<uint8_t> bits;
    for (int row = 0; row < size.height(); ++row) {
        for (int x = 0; x < size.width(); x += 255)
            bits.insert(bits.end(), {uint8_t(std::min(255, size.width() - x)), index});
        bits.insert(bits.end(), {0, 0});
    }
    bits.insert(bits.end(), {0, 1});
    return Rle8Dib(size, colors, std::move(bits));
}

// Three bitmaps of 8.4 million pixels each, drawn 12 times each in 14-pixel
// cells: 36 decodes would pass the page's budget. Two differ only in their
// colour table and two only in their bits.
TEST(RepeatedBitmaps, AreAllDrawn) {
    const QSize size(2896, 2896);
    const EncodedDib bitmaps[] = {Rle8(size, {Qt::green, Qt::red}, 1), Rle8(size, {Qt::green, Qt::blue}, 1),
                                  Rle8(size, {Qt::green, Qt::red}, 0)};
    const QColor colors[] = {Qt::red, Qt::blue, Qt::green};
    EmfWriter w;
    for (int cell = 0; cell < 36; ++cell)
        w.StretchDiBits(QRect(cell % 6 * 16 + 1, cell / 6 * 16 + 1, 14, 14), bitmaps[cell % 3],
                        QRect(QPoint(), size));
    PlaybackReport report;
    const QImage image = Render(w.Finish(), QSize(100, 100), &report);
    EXPECT_TRUE(report.Clean());
    for (int cell = 0; cell < 36; ++cell) {
        const QPoint centre(cell % 6 * 16 + 8, cell / 6 * 16 + 8);
        EXPECT_TRUE(Near(image.pixel(centre), colors[cell % 3])) << "cell " << cell;
    }
}

// A bitmap far larger than its place on the page keeps its halves apart,
// mirrored or not.
TEST(LargeBitmaps, DrawnSmallKeepTheirLayout) {
    QImage halves(2400, 1000, QImage::Format_RGB32); // 2.4 million pixels
    halves.fill(Qt::red);
    for (int y = 0; y < halves.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(halves.scanLine(y)) + 1200, 1200, QColor(Qt::blue).rgb());
    EmfWriter w;
    w.StretchDiBits(QRect(10, 10, 40, 20), halves).StretchDiBits(QRect(90, 50, -40, 20), halves);
    const QImage image = Render(w.Finish());
    EXPECT_TRUE(Near(image.pixel(15, 20), Qt::red));
    EXPECT_TRUE(Near(image.pixel(45, 20), Qt::blue));
    EXPECT_TRUE(Near(image.pixel(55, 60), Qt::blue));
    EXPECT_TRUE(Near(image.pixel(85, 60), Qt::red));
}

} // namespace
