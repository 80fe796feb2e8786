/*
 * Makes one small drawing per case and checks which record types the recorder writes for it, and
 * in what order. Each page is validated, split into records and reduced to a list of types, in
 * which ContainsInOrder looks for the expected ones and passes over the rest. Field values are not
 * checked here. The table shows how drawings map to GDI: plain shapes become polygons, curves
 * become paths, and fills without a GDI brush become images.
 */
#include "emf/format/emf_header.h"
#include "tests/emf/recorder/emf_test_reader.h"
#include "tests/emf/recorder/recorder_test_support.h"
#include "tests/support/row_name.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;
using namespace emf;

namespace {

using T = EmfRecordType;

struct PrimitiveCase {
    std::string name;
    std::function<void(QPainter&)> draw;
    std::vector<EmfRecordType> expected; // in this order, other records may come between
    // Enough for all cases but the one past 16 bits. Pen widths are written at 16 units to a
    // pixel; at that scale 4000 pixels are 64000 units, above the 16-bit limit of 32767, so that
    // case needs a bigger page and expects the 32-bit Polyline.
    int pageSize = 400;
};
QRV_ROW_PRINTS_NAME(PrimitiveCase)

bool ContainsInOrder(const std::vector<EmfRecordType>& types, const std::vector<EmfRecordType>& expected) {
    // Counts the expected types matched so far and never moves back. A type listed twice therefore
    // needs two records: one SelectObject does not satisfy the Rectangle case, which lists two. An
    // empty list matches any page.
    size_t next = 0;
    for (EmfRecordType type : types)
        if (next < expected.size() && type == expected[next])
            ++next;
    return next == expected.size();
}

// Builds the failure message, so that a mismatch shows the whole sequence that was recorded.
std::string Names(const std::vector<EmfRecordType>& types) {
    std::string names;
    for (EmfRecordType type : types)
        names += std::string(EmfRecordName(uint32_t(type))) + " ";
    return names;
}

QImage Checkerboard(bool withAlpha) {
    // The two variants differ in format and in the red squares, which are half transparent (128)
    // in the alpha one. That difference decides between StretchDIBits and AlphaBlend. The blue
    // squares are opaque in both.
    QImage image(8, 6, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgba(255, 0, 0, withAlpha ? 128 : 255) : qRgb(0, 0, 255));
    return image;
}

QPainterPath CurvedPath(bool closed) {
    QPainterPath path;
    // One straight edge followed by one curve, so that a path made from this needs both a line
    // record and a Bézier record. Left open, it ends at (100, 100), away from its start at (10,
    // 10).
    path.moveTo(10, 10);
    path.lineTo(100, 10);
    path.cubicTo(150, 10, 150, 100, 100, 100);
    if (closed)
        path.closeSubpath();
    return path;
}

class PrimitiveRecords : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveRecords, AreWrittenForTheDrawing) {
    const PrimitiveCase& c = GetParam();
    const TMetafile page = RecordPage(c.pageSize, c.pageSize, c.draw);
    // SplitRecords stops quietly at a badly framed record, which would look like missing records
    // below, so the framing is checked first.
    ASSERT_TRUE(ValidateEmf(page.Bytes()).Ok());
    const auto types = TypesOf(SplitRecords(page.Bytes()));
    EXPECT_TRUE(ContainsInOrder(types, c.expected)) << Names(types);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, PrimitiveRecords,
    ::
        testing::
            Values(PrimitiveCase{"MappingModeFirst",
                                 [](QPainter&) {},
                                 {T::Header, T::SetMapMode, T::SetWindowExtEx, T::SetViewportExtEx,
                                  T::SetBkMode, T::SetTextAlign, T::Eof}},
                   PrimitiveCase{"Line",
                                 [](QPainter& p) { p.drawLine(10, 10, 200, 50); },
                                 {T::ExtCreatePen, T::SelectObject, T::Polyline16}},
                   PrimitiveCase{
                       "SeveralLines",
                       [](QPainter& p) {
                           // Three lines that do not touch go into a single PolyPolyline16, with a
                           // part for each line, where one joined polyline would connect them.
                           const QLineF lines[] = {{0, 0, 10, 10}, {20, 0, 30, 10}, {40, 0, 50, 10}};
                           p.drawLines(lines, 3);
                       },
                       {T::PolyPolyline16}},
                   // Rectangles are polygons and ellipses Bézier paths: every reader
                   // agrees on their area, unlike RECTANGLE's and ELLIPSE's edges.
                   PrimitiveCase{"Rectangle",
                                 [](QPainter& p) { p.drawRect(10, 10, 100, 50); },
                                 {T::ExtCreatePen, T::SelectObject, T::SelectObject, T::Polygon16}},
                   PrimitiveCase{"Ellipse",
                                 [](QPainter& p) {
                                     // The painter starts without a brush. Setting one makes the
                                     // ellipse both filled and outlined, which is what calls for
                                     // StrokeAndFillPath.
                                     p.setBrush(Qt::yellow);
                                     p.drawEllipse(QRectF(10, 10, 100, 50));
                                 },
                                 {T::CreateBrushIndirect, T::BeginPath, T::MoveToEx, T::PolyBezierTo16,
                                  T::CloseFigure, T::EndPath, T::StrokeAndFillPath}},
                   PrimitiveCase{
                       "WindingPolygon",
                       [](QPainter& p) {
                           // A five-pointed star whose edges cross, the kind of shape where the
                           // fill rule matters: winding fills the centre and the alternate rule
                           // leaves it empty. The case checks that a fill mode is set before the
                           // polygon, not which one.
                           const QPointF star[] = {{50, 0}, {80, 100}, {0, 35}, {100, 35}, {20, 100}};
                           p.setBrush(Qt::green);
                           p.drawPolygon(star, 5, Qt::WindingFill);
                       },
                       {T::SetPolyFillMode, T::Polygon16}},
                   PrimitiveCase{"Polyline",
                                 [](QPainter& p) {
                                     // A polyline stays open and has no inside, so it needs
                                     // neither a brush nor a fill mode.
                                     const QPointF points[] = {{0, 0}, {50, 80}, {100, 0}};
                                     p.drawPolyline(points, 3);
                                 },
                                 {T::Polyline16}},
                   PrimitiveCase{"CoordinatesBeyondSixteenBits",
                                 [](QPainter& p) { p.drawLine(0, 0, 4000, 4000); },
                                 {T::Polyline},
                                 4100},
                   PrimitiveCase{"ClosedCurvedPath",
                                 [](QPainter& p) {
                                     // The outline is closed, so filling and stroking cover the
                                     // same figure and one path serves for both.
                                     p.setBrush(Qt::blue);
                                     p.drawPath(CurvedPath(true));
                                 },
                                 {T::BeginPath, T::MoveToEx, T::PolylineTo16, T::PolyBezierTo16,
                                  T::CloseFigure, T::EndPath, T::StrokeAndFillPath}},
                   PrimitiveCase{
                       "OpenPathIsFilledThenStroked",
                       [](QPainter& p) {
                           // StrokeAndFillPath would close the open figure and draw an edge back
                           // to the start that Qt does not draw. Fill and stroke are therefore
                           // separate, and the path is written twice because FillPath uses up the
                           // current path.
                           p.setBrush(Qt::blue);
                           p.drawPath(CurvedPath(false));
                       },
                       {T::BeginPath, T::EndPath, T::FillPath, T::BeginPath, T::EndPath, T::StrokePath}},
                   PrimitiveCase{"StrokedPath",
                                 [](QPainter& p) { p.strokePath(CurvedPath(false), QPen(Qt::red, 3)); },
                                 {T::BeginPath, T::PolyBezierTo16, T::EndPath, T::StrokePath}},
                   PrimitiveCase{
                       "OpaqueImage",
                       [](QPainter& p) { p.drawImage(QRectF(10, 10, 80, 60), Checkerboard(false)); },
                       {T::StretchDIBits}},
                   PrimitiveCase{"ImageWithAlpha",
                                 [](QPainter& p) { p.drawImage(QRectF(10, 10, 80, 60), Checkerboard(true)); },
                                 {T::AlphaBlend}},
                   PrimitiveCase{"GradientFillBecomesAnImage",
                                 [](QPainter& p) {
                                     // Both colours are opaque, so the image that stands in for
                                     // the gradient needs no alpha and goes out as StretchDIBits.
                                     // The translucent fill in the next case needs AlphaBlend.
                                     QLinearGradient gradient(0, 0, 100, 0);
                                     gradient.setColorAt(0, Qt::red);
                                     gradient.setColorAt(1, Qt::blue);
                                     p.fillRect(QRectF(0, 0, 100, 40), gradient);
                                 },
                                 {T::StretchDIBits}},
                   PrimitiveCase{
                       "TranslucentFillBecomesAnImage",
                       [](QPainter& p) { p.fillRect(QRectF(0, 0, 100, 40), QColor(255, 0, 0, 100)); },
                       {T::AlphaBlend}},
                   PrimitiveCase{"HatchedBrush",
                                 [](QPainter& p) {
                                     // GDI has a hatch of its own for the cross pattern, so this
                                     // stays a brush on a polygon and does not turn into an image.
                                     p.fillRect(QRectF(0, 0, 100, 40), QBrush(Qt::red, Qt::CrossPattern));
                                 },
                                 {T::CreateBrushIndirect, T::Polygon16}},
                   PrimitiveCase{
                       "TextureBrush",
                       [](QPainter& p) { p.fillRect(QRectF(0, 0, 100, 40), QBrush(Checkerboard(false))); },
                       {T::CreateDIBPatternBrushPt, T::Polygon16}},
                   PrimitiveCase{"DensePatternBecomesAnImage",
                                 [](QPainter& p) {
                                     // GDI's hatches have no match for the dense dot patterns. The
                                     // image is expected with alpha, since the gaps between the
                                     // dots must let the background show through.
                                     p.fillRect(QRectF(0, 0, 100, 40), QBrush(Qt::black, Qt::Dense4Pattern));
                                 },
                                 {T::AlphaBlend}},
                   PrimitiveCase{"Text",
                                 [](QPainter& p) { p.drawText(20, 40, "Hello"); },
                                 {T::SetBkMode, T::SetTextAlign, T::ExtCreateFontIndirectW, T::SelectObject,
                                  T::ExtTextOutW}},
                   PrimitiveCase{"RectangleClip",
                                 [](QPainter& p) {
                                     // The clip record has to come before the line, because GDI
                                     // applies a clip only to what is drawn after it.
                                     p.setClipRect(10, 10, 50, 50);
                                     p.drawLine(0, 0, 100, 100);
                                 },
                                 {T::IntersectClipRect, T::Polyline16}},
                   PrimitiveCase{
                       "PathClip",
                       [](QPainter& p) {
                           // A circle cannot be given as a clip rectangle, so it is built as a
                           // path first. SelectClipPath works on a finished path, so it has to
                           // follow EndPath.
                           QPainterPath circle;
                           circle.addEllipse(10, 10, 80, 80);
                           p.setClipPath(circle);
                           p.drawLine(0, 0, 100, 100);
                       },
                       {T::BeginPath, T::PolyBezierTo16, T::EndPath, T::SelectClipPath, T::Polyline16}},
                   PrimitiveCase{
                       "Transform",
                       [](QPainter& p) {
                           // The transform must be in force before the polygon is played. The turn
                           // by 30 degrees means that a mere offset or scale could not express it.
                           p.translate(50, 50);
                           p.rotate(30);
                           p.drawRect(0, 0, 20, 10);
                       },
                       {T::SetWorldTransform, T::Polygon16}}),
    [](const auto& info) { return info.param.name; });

} // namespace
