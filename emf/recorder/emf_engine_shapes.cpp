// Shapes: the state a shape needs, its ink, paths and fills painted as images.
#include "emf/recorder/emf_paint_engine.h"

#include "emf/recorder/emf_shape_records.h"

#include <QImage>
#include <QPainter>

#include <cmath>

using namespace platform;

namespace emf {

namespace {

// The far corner of a square cap lies half a pen width along and half a width across from the
// line's end, which is root two times the half width away.
constexpr double Sqrt2 = 1.4142135623730951;

// How far the ink of a stroke reaches beyond the shape, in device pixels.
double StrokeReach(const QPen& pen, const QTransform& transform) {
    if (pen.style() == Qt::NoPen)
        return 0;
    // A cosmetic pen keeps its width whatever the transform, and a width of 0 still counts as one
    // pixel, so it reaches 0.5.
    if (pen.isCosmetic())
        return std::max(pen.widthF(), 1.0) / 2;
    // The root of the determinant turns the area scale into a length scale. A pen 4 wide under a
    // uniform scale of 2, with bevel joins, reaches 4 * 2 / 2 * 1.414, about 5.7 pixels.
    const double scale = std::sqrt(std::abs(transform.determinant()));
    const double corner = pen.joinStyle() == Qt::MiterJoin ? std::max(pen.miterLimit(), Sqrt2) : Sqrt2;
    return pen.widthF() * scale / 2 * corner;
}

} // namespace

// Returns false when there is nothing left for the caller to record: no pen, and either no brush
// or one already painted as an image.
bool EmfPaintEngine::BeginShape(const QPainterPath& userShape, Fill fill) {
    m_decorations.Clear();
    const QTransform transform = state->transform();
    QBrush brush = fill == Fill::Brush ? state->brush() : QBrush(Qt::NoBrush);
    if (NeedsRasterFill(brush)) {
        // The fill is recorded before the outline so that the stroke lies on top. It also leaves
        // the recorded transform at identity, which is why the transform is synced only after it.
        RasterFill(userShape, brush);
        brush = QBrush(Qt::NoBrush);
    }
    const QPen pen = state->pen();
    if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush)
        return false;
    SyncClip();
    SyncTransform(transform);
    SyncPen(pen, transform);
    if (fill == Fill::Brush) {
        // After a raster fill this selects the empty brush, so that the shape's own record does
        // not paint over the image.
        m_objects->Select(BrushRecipe(brush));
        SyncBrushOrigin(transform);
    }
    AddShapeInk(userShape, pen, transform);
    return true;
}

void EmfPaintEngine::AddShapeInk(const QPainterPath& userShape, const QPen& pen,
                                 const QTransform& transform) {
    const double reach = StrokeReach(pen, transform);
    // The control points enclose every curve, so this box may be larger than the shape but never
    // cuts it.
    AddInk(transform.map(userShape).controlPointRect().adjusted(-reach, -reach, reach, reach));
}

void EmfPaintEngine::AddInk(const QRectF& deviceRect) {
    QRectF ink = deviceRect;
    // The clip path is held in device pixels, like the ink. Ink wholly outside it becomes an empty
    // rectangle, which the document ignores.
    if (m_clipSet && m_clipEnabled)
        ink = ink.intersected(m_clipPath.boundingRect());
    m_document->AddInk(ink);
}

// Records between the two brackets only build the path; nothing shows until a later record paints
// it or makes it the clip.
void EmfPaintEngine::WritePathBracket(const QPainterPath& path) {
    Append(EmptyRecord(EmfRecordType::BeginPath));
    for (auto& record : PathFigureRecords(path))
        Append(std::move(record));
    Append(EmptyRecord(EmfRecordType::EndPath));
}

void EmfPaintEngine::FillAndStrokePath(const QPainterPath& path, bool fill, bool stroke) {
    if (!fill && !stroke)
        return;
    WritePathBracket(path);
    const QRect bounds = path.controlPointRect().toAlignedRect();
    const QRect logical(ToLogical(bounds.topLeft()), ToLogical(bounds.bottomRight()));
    const EmfRecordType type = fill && stroke ? EmfRecordType::StrokeAndFillPath
                               : fill         ? EmfRecordType::FillPath
                                              : EmfRecordType::StrokePath;
    Append(RectRecord(type, logical));
}

// Paints a fill that no GDI brush can show into an image the size of its
// visible part, and records the image in device coordinates.
void EmfPaintEngine::RasterFill(const QPainterPath& userShape, const QBrush& brush) {
    const QTransform transform = state->transform();
    QRectF area = transform.map(userShape).controlPointRect();
    // Limiting the area to the page and the clip's box keeps the image small even for a huge
    // shape. The exact clip outline is applied by the clip records WriteImage() syncs.
    area = area.intersected(QRectF(0, 0, m_geometry.widthPixels, m_geometry.heightPixels));
    if (m_clipSet && m_clipEnabled)
        area = area.intersected(m_clipPath.boundingRect());
    const QRect pixels = area.toAlignedRect();
    if (pixels.isEmpty())
        return;
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(state->renderHints());
    // The shift is set first and the transform then combined in front of it, so points go to
    // device pixels and then into the image. With the area's corner at (100, 50), device point
    // (100, 50) lands on image pixel (0, 0).
    painter.translate(-pixels.topLeft());
    painter.setTransform(transform, true);
    painter.setBrushOrigin(state->brushOrigin());
    painter.fillPath(userShape, brush);
    painter.end();
    // The rectangle is already in device pixels, hence the identity transform.
    WriteImage(QRectF(pixels), image, QTransform());
}

} // namespace emf
