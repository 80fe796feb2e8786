#include "emf/recorder/emf_paint_engine.h"

#include "emf/format/gdi.h"
#include "emf/recorder/emf_shape_records.h"

#include <QPaintDevice>
#include <QPixmap>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace emf {

namespace {

// What the engine draws itself; the rest Qt turns into images first.
constexpr QPaintEngine::PaintEngineFeatures RecorderFeatures =
    QPaintEngine::PrimitiveTransform | QPaintEngine::PixmapTransform | QPaintEngine::PatternBrush |
    QPaintEngine::PainterPaths | QPaintEngine::Antialiasing | QPaintEngine::PaintOutsidePaintEvent;

QPainterPath RectPath(const QRectF& rect) {
    QPainterPath path;
    path.addRect(rect);
    return path;
}

} // namespace

EmfPaintEngine::EmfPaintEngine(const EmfPageGeometry& geometry)
    : QPaintEngine(RecorderFeatures), m_geometry(geometry) {}

EmfPaintEngine::~EmfPaintEngine() = default;

bool EmfPaintEngine::begin(QPaintDevice* device) {
    m_device = device;
    m_document = std::make_unique<EmfDocument>(m_geometry);
    m_objects = std::make_unique<GdiObjectSelector>(*m_document);
    m_recorded = RecordedDc();
    m_decorations.Clear();
    m_clipPath = QPainterPath();
    m_clipSet = false;
    m_clipEnabled = true;
    // Logical units are a sixteenth of a device pixel: the window is the page
    // in logical units, the viewport the page in pixels.
    const int32_t width = std::max(m_geometry.widthPixels, 1);
    const int32_t height = std::max(m_geometry.heightPixels, 1);
    Append(ValueRecord(EmfRecordType::SetMapMode, uint32_t(gdi::MapMode::Anisotropic)));
    Append(PairRecord(EmfRecordType::SetWindowExtEx, width * EmfLogicalUnitsPerPixel,
                      height * EmfLogicalUnitsPerPixel));
    Append(PairRecord(EmfRecordType::SetViewportExtEx, width, height));
    // QPainter paints opaque backgrounds itself, so GDI's never shows; text
    // is placed by its baseline, as QPainter places it.
    Append(ValueRecord(EmfRecordType::SetBkMode, uint32_t(gdi::BkMode::Transparent)));
    Append(ValueRecord(EmfRecordType::SetTextAlign, uint32_t(gdi::TextAlignFlag::Baseline)));
    setActive(true);
    return true;
}

bool EmfPaintEngine::end() {
    m_finished = m_document->Finish();
    m_objects.reset();
    m_document.reset();
    setActive(false);
    return true;
}

// Rectangles are written as four-point polygons, and ellipses reach drawPath
// as Bézier paths (QPaintEngine's default): RECTANGLE and ELLIPSE leave out
// their right and bottom edge or not depending on the graphics mode and the
// reader, a polygon's area is the same for every reader.
void EmfPaintEngine::drawRects(const QRectF* rects, int rectCount) {
    for (int i = 0; i < rectCount; ++i) {
        const QRectF r = rects[i].normalized();
        if (!BeginShape(RectPath(r), Fill::Brush))
            continue;
        const QPoint corners[] = {ToLogical(r.topLeft()), ToLogical(r.topRight()), ToLogical(r.bottomRight()),
                                  ToLogical(r.bottomLeft())};
        Append(PolyRecord(EmfRecordType::Polygon16, EmfRecordType::Polygon, corners));
    }
}

void EmfPaintEngine::drawLines(const QLineF* lines, int lineCount) {
    if (lineCount <= 0 ||
        m_decorations.Swallow(lines, lineCount, state->pen(), state->brush(), state->transform()))
        return;
    QPainterPath path;
    std::vector<QPolygon> polylines;
    for (int i = 0; i < lineCount; ++i) {
        path.moveTo(lines[i].p1());
        path.lineTo(lines[i].p2());
        polylines.push_back(QPolygon({ToLogical(lines[i].p1()), ToLogical(lines[i].p2())}));
    }
    if (!BeginShape(path, Fill::None))
        return;
    if (lineCount == 1)
        Append(PolyRecord(EmfRecordType::Polyline16, EmfRecordType::Polyline, polylines[0]));
    else
        Append(PolyPolyRecord(EmfRecordType::PolyPolyline16, EmfRecordType::PolyPolyline, polylines));
}

void EmfPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) {
    if (pointCount <= 0)
        return;
    QPolygonF polygon(pointCount);
    std::copy(points, points + pointCount, polygon.begin());
    QPainterPath path;
    path.addPolygon(polygon);
    const bool polyline = mode == PolylineMode;
    if (!polyline)
        path.closeSubpath();
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    if (!BeginShape(path, polyline ? Fill::None : Fill::Brush))
        return;
    std::vector<QPoint> logical(static_cast<size_t>(pointCount));
    std::transform(points, points + pointCount, logical.begin(),
                   [](const QPointF& p) { return ToLogical(p); });
    if (polyline) {
        Append(PolyRecord(EmfRecordType::Polyline16, EmfRecordType::Polyline, logical));
        return;
    }
    if (mode != ConvexMode)
        SyncPolyFillMode(path.fillRule());
    Append(PolyRecord(EmfRecordType::Polygon16, EmfRecordType::Polygon, logical));
}

void EmfPaintEngine::drawPath(const QPainterPath& path) {
    if (path.isEmpty())
        return;
    const bool hasBrush = state->brush().style() != Qt::NoBrush;
    if (!BeginShape(path, Fill::Brush))
        return;
    // BeginShape may have painted the fill as an image and left a null brush.
    const bool fill = hasBrush && !NeedsRasterFill(state->brush());
    const bool stroke = state->pen().style() != Qt::NoPen;
    SyncPolyFillMode(path.fillRule());
    if (fill && stroke && HasOpenFigure(path)) {
        // GDI's fill-and-stroke closes open figures; Qt strokes only what is there.
        FillAndStrokePath(path, true, false);
        FillAndStrokePath(path, false, true);
        return;
    }
    FillAndStrokePath(path, fill, stroke);
}

void EmfPaintEngine::drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) {
    drawImage(rect, pixmap.toImage(), source);
}

void EmfPaintEngine::drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags) {
    if (image.isNull() || rect.isEmpty())
        return;
    m_decorations.Clear();
    const QRect pixels = source.toAlignedRect().intersected(image.rect());
    if (pixels.isEmpty())
        return;
    WriteImage(rect, pixels == image.rect() ? image : image.copy(pixels), state->transform());
}

void EmfPaintEngine::drawTextItem(const QPointF& origin, const QTextItem& item) {
    if (item.text().isEmpty())
        return;
    // Glyph outlines instead of text for right-to-left runs (their advances
    // are in visual order, which a Dx array cannot carry) and for text
    // painted with a gradient or translucent pen (GDI text has one solid
    // colour); QPainter then paints those fills as it paints any other.
    const QBrush ink = state->pen().brush();
    if ((item.renderFlags() & QTextItem::RightToLeft) || ink.style() != Qt::SolidPattern || !ink.isOpaque()) {
        m_decorations.Clear();
        QPaintEngine::drawTextItem(origin, item);
        return;
    }
    WriteText(origin, item);
}

} // namespace emf
