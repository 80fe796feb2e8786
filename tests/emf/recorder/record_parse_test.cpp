// Every record the recorder writes must read back through the format layer's
// parser: its size at least the fixed size the record list gives its type, and
// every offset and count inside it consistent.
#include "emf/format/emf_record_table.h"
#include "emf/format/emf_record_walker.h"
#include "tests/emf/recorder/recorder_test_support.h"

#include <QImage>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace platform;
using namespace emf;

namespace {

using T = EmfRecordType;

// The two variants give image drawing an opaque source without alpha and a half-transparent one
// (alpha 128 of 255). The type list below expects both StretchDIBits and AlphaBlend, so the scene
// needs both.
QImage Tile(bool withAlpha) {
    QImage image(4, 4, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(withAlpha ? qRgba(255, 0, 0, 128) : qRgb(0, 0, 255));
    return image;
}

// The first figure mixes straight lines with a curve and is closed explicitly. The second is a
// lone curve left open, so the path holds a closed and an open figure, started by separate moves.
QPainterPath Figures(QPointF at) {
    QPainterPath path;
    path.moveTo(at + QPointF(10, 10));
    path.lineTo(at + QPointF(100, 10));
    path.cubicTo(at + QPointF(150, 10), at + QPointF(150, 100), at + QPointF(100, 100));
    path.closeSubpath();
    path.moveTo(at + QPointF(10, 120));
    path.cubicTo(at + QPointF(50, 150), at + QPointF(80, 150), at + QPointF(100, 120));
    return path;
}

// Shapes at `at`: near the origin they take the 16-bit record forms, far from
// it the 32-bit ones.
void DrawShapes(QPainter& p, QPointF at) {
    // The brush stays set after the return. Closed shapes here get both a fill and an outline, and
    // the star DrawScene draws later is yellow too.
    p.setBrush(Qt::yellow);
    p.drawLine(at, at + QPointF(200, 50));
    // Two segments that do not touch, handed over in one call, in contrast to the single drawLine
    // above.
    const QLineF lines[] = {{at, at + QPointF(10, 10)}, {at + QPointF(20, 0), at + QPointF(30, 10)}};
    p.drawLines(lines, 2);
    p.drawRect(QRectF(at, QSizeF(100, 50)));
    p.drawPath(Figures(at));
    p.drawEllipse(QRectF(at, QSizeF(100, 50)));
}

void DrawScene(QPainter& p) {
    // At 16 logical units per pixel a signed 16-bit coordinate reaches 32767 / 16, about 2047
    // pixels. 10 becomes 160 and fits; 4500 becomes 72000 and does not.
    DrawShapes(p, QPointF(10, 10));
    DrawShapes(p, QPointF(4500, 4500));
    const QPointF star[] = {{50, 0}, {80, 100}, {0, 35}, {100, 35}, {20, 100}};
    // The edges of the star cross, so the fill rule matters: winding fills the centre, which the
    // default odd-even rule would leave empty.
    p.drawPolygon(star, 5, Qt::WindingFill);
    p.drawImage(QRectF(10, 10, 80, 60), Tile(false));
    p.drawImage(QRectF(10, 10, 80, 60), Tile(true));
    // The origin must be set before the pattern and texture fills below, since it shifts where
    // their tiles start.
    p.setBrushOrigin(3, 3);
    p.fillRect(QRectF(0, 0, 100, 40), QBrush(Qt::red, Qt::CrossPattern));
    p.fillRect(QRectF(0, 0, 100, 40), QBrush(Tile(false)));
    p.setPen(Qt::darkGreen);
    p.drawText(20, 40, "Hello");
    // Widths 2 to 8 make seven different pens. A miter join is asked for because the list below
    // also expects SetMiterLimit.
    for (int width = 2; width < 9; ++width) { // more pens than the recorder keeps: some are deleted
        p.setPen(QPen(Qt::red, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPolyline(star, 3);
    }
    // A line follows each clip change, so that something is drawn under the rectangle, under the
    // circle and with clipping off again.
    p.setClipRect(10, 10, 50, 50);
    p.drawLine(0, 0, 100, 100);
    p.setClipping(false);
    p.drawLine(0, 0, 100, 100);
    QPainterPath circle;
    circle.addEllipse(10, 10, 80, 80);
    p.setClipPath(circle);
    p.drawLine(0, 0, 100, 100);
    p.setClipping(false);
    // Translation and rotation make a matrix that is not the identity. The rectangle after
    // resetTransform is then drawn with the identity back in force, which gives the scene both
    // kinds of transform record.
    p.translate(50, 50);
    p.rotate(30);
    p.drawRect(0, 0, 20, 10);
    p.resetTransform();
    p.drawRect(0, 0, 20, 10);
}

// The scene's records by type, each with its parse result.
struct ParsedScene {
    TMetafile page;
    // One status per record, in file order. A type the walk did not meet has no key, which is how
    // the test tells "not written" from "written and parsed".
    std::map<T, std::vector<Status>> results;
};

// Recorded on the first call and shared by all rows of the suite. That first call must come from a
// running test: the scene draws text, and the QGuiApplication it needs exists only once the test
// environment is set up, not during static initialisation.
const ParsedScene& Scene() {
    static const ParsedScene scene = [] {
        ParsedScene parsed{RecordPage(5000, 5000, DrawScene), {}};
        EmfRecordWalker walker(parsed.page.Bytes());
        // The loop ends at the end of the data or at the first record that cannot be walked. In
        // the second case the records behind it get no entry, so the row for Eof, which closes a
        // metafile, fails.
        while (auto next = walker.Next()) {
            if (!*next)
                break;
            // The first dereference opens the optional step, the second the result inside it,
            // which was checked just above.
            const EmfRecord& record = **next;
            parsed.results[T(record.type)].push_back(ParseEmfRecord(record));
        }
        return parsed;
    }();
    return scene;
}

// One record type the recorder writes; shown by its name in test listings.
struct WrittenRecord {
    T type;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WrittenRecord.
void PrintTo(const WrittenRecord& row, std::ostream* out) {
    *out << EmfRecordName(uint32_t(row.type));
}

// Wraps the enumerators in rows, so that the list below can name bare types while the parameter
// keeps a type with its own printer.
std::vector<WrittenRecord> Written(std::initializer_list<T> types) {
    std::vector<WrittenRecord> rows;
    for (T type : types)
        rows.push_back({type});
    return rows;
}

class RecordRoundTrip : public ::testing::TestWithParam<WrittenRecord> {};

TEST_P(RecordRoundTrip, ParsesBackWithTheFormatParser) {
    const auto found = Scene().results.find(GetParam().type);
    // Without this check a type missing from the scene would pass, as the loop below would have
    // nothing to look at.
    ASSERT_NE(found, Scene().results.end()) << "the scene writes no such record";
    // Error() is read only when the expectation fails, because GoogleTest evaluates the streamed
    // message only then.
    for (const Status& status : found->second)
        EXPECT_TRUE(status.Ok()) << status.Error().what << " at " << status.Error().offset;
}

// A type added here also needs a call in DrawScene that makes the recorder write it.
INSTANTIATE_TEST_SUITE_P(RecorderTypes, RecordRoundTrip,
                         ::testing::ValuesIn(Written({T::Header,
                                                      T::Eof,
                                                      T::SetMapMode,
                                                      T::SetWindowExtEx,
                                                      T::SetViewportExtEx,
                                                      T::SetBkMode,
                                                      T::SetTextAlign,
                                                      T::SetTextColor,
                                                      T::SetPolyFillMode,
                                                      T::SetBrushOrgEx,
                                                      T::SetMiterLimit,
                                                      T::SetWorldTransform,
                                                      T::ModifyWorldTransform,
                                                      T::IntersectClipRect,
                                                      T::ExtSelectClipRgn,
                                                      T::SelectClipPath,
                                                      T::ExtCreatePen,
                                                      T::CreateBrushIndirect,
                                                      T::CreateDIBPatternBrushPt,
                                                      T::ExtCreateFontIndirectW,
                                                      T::SelectObject,
                                                      T::DeleteObject,
                                                      T::Polyline,
                                                      T::Polyline16,
                                                      T::PolyPolyline,
                                                      T::PolyPolyline16,
                                                      T::Polygon,
                                                      T::Polygon16,
                                                      T::BeginPath,
                                                      T::EndPath,
                                                      T::MoveToEx,
                                                      T::PolylineTo,
                                                      T::PolylineTo16,
                                                      T::PolyBezierTo,
                                                      T::PolyBezierTo16,
                                                      T::CloseFigure,
                                                      T::FillPath,
                                                      T::StrokePath,
                                                      T::StrokeAndFillPath,
                                                      T::StretchDIBits,
                                                      T::AlphaBlend,
                                                      T::ExtTextOutW})),
                         [](const auto& info) {
                             // The name becomes part of the test name, so it must consist of
                             // letters, digits or underscores and be different for each row;
                             // listing a type twice would clash.
                             return std::string(EmfRecordName(uint32_t(info.param.type)));
                         });

} // namespace
