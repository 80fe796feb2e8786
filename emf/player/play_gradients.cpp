// GRADIENTFILL: rectangles shaded from one edge to the other, and triangles
// shaded between the colours of their corners.
#include "emf/player/emf_playback.h"
#include "emf/player/play_handlers.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

using namespace platform;

namespace emf {

namespace {

// A triangle's colour field is drawn from an image of at most this many
// pixels, stretched over the triangle: shading is smooth, so a device of high
// resolution (a printer) gains nothing from more.
constexpr double MaxFieldPixels = 1024.0 * 1024.0;

QColor VertexColor(const GradientVertex& vertex) {
    return QColor(vertex.red >> 8, vertex.green >> 8, vertex.blue >> 8);
}

QPointF P(const GradientVertex& vertex) {
    return QPointF(vertex.point.x, vertex.point.y);
}

// The part of the device a shape in device pixels covers, and whether its
// shading fits in what is left of the page's pixel budget.
Result<QRectF> SpendOnDeviceArea(EmfPlayback& pb, const QRectF& shape) {
    const QPaintDevice* device = pb.Painter().device();
    QRectF box = shape.intersected(QRectF(0, 0, device->width(), device->height()));
    if (!box.isEmpty() && !pb.SpendPixels(int64_t(std::ceil(box.width()) * std::ceil(box.height()))))
        return MakeError(ErrorKind::Unsupported, "bitmap pixel budget of the page exhausted");
    return box;
}

Status FillRectangle(EmfPlayback& pb, const GradientVertex& from, const GradientVertex& to, bool horizontal) {
    QRectF area = QRectF(P(from), P(to)).normalized();
    if (area.isEmpty() || TRY(SpendOnDeviceArea(pb, pb.LogicalToOutput().mapRect(area))).isEmpty())
        return Ok();
    QLinearGradient shade(P(from),
                          horizontal ? QPointF(to.point.x, from.point.y) : QPointF(from.point.x, to.point.y));
    shade.setColorAt(0, VertexColor(from));
    shade.setColorAt(1, VertexColor(to));
    QPainter& painter = pb.Painter();
    painter.setWorldTransform(pb.LogicalToOutput());
    painter.fillRect(area, shade);
    return Ok();
}

// The colours of the corners spread over the triangle by barycentric weights,
// sampled on a grid over `box` (device pixels) and clamped beyond the edges.
QImage ColourField(const std::array<QPointF, 3>& corner, const std::array<QColor, 3>& colour,
                   const QRectF& box, double scale) {
    QImage field(std::max(1, int(std::ceil(box.width() * scale))),
                 std::max(1, int(std::ceil(box.height() * scale))), QImage::Format_RGB32);
    const QPointF e1 = corner[1] - corner[0], e2 = corner[2] - corner[0];
    const double det = e1.x() * e2.y() - e2.x() * e1.y();
    for (int y = 0; y < field.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(field.scanLine(y));
        for (int x = 0; x < field.width(); ++x) {
            const QPointF p = box.topLeft() + QPointF(x + 0.5, y + 0.5) / scale - corner[0];
            const double w1 = std::clamp((p.x() * e2.y() - e2.x() * p.y()) / det, 0.0, 1.0);
            const double w2 = std::clamp((e1.x() * p.y() - p.x() * e1.y()) / det, 0.0, 1.0 - w1);
            const double w0 = 1 - w1 - w2;
            auto mix = [&](auto channel) {
                return int(std::lround(w0 * (colour[0].*channel)() + w1 * (colour[1].*channel)() +
                                       w2 * (colour[2].*channel)()));
            };
            line[x] = qRgb(mix(&QColor::red), mix(&QColor::green), mix(&QColor::blue));
        }
    }
    return field;
}

Status FillTriangle(EmfPlayback& pb, const std::array<const GradientVertex*, 3>& vertex) {
    QPainter& painter = pb.Painter();
    const QTransform& toOutput = pb.LogicalToOutput();
    std::array<QPointF, 3> corner;
    std::array<QColor, 3> colour;
    for (size_t i = 0; i < 3; ++i) {
        corner[i] = toOutput.map(P(*vertex[i]));
        colour[i] = VertexColor(*vertex[i]);
    }
    QPolygonF outline(corner.begin(), corner.end());
    const QPointF e1 = corner[1] - corner[0], e2 = corner[2] - corner[0];
    if (std::abs(e1.x() * e2.y() - e2.x() * e1.y()) < 1e-9)
        return Ok();
    const QRectF box = TRY(SpendOnDeviceArea(pb, outline.boundingRect()));
    if (box.isEmpty())
        return Ok();
    const double scale = std::min(1.0, std::sqrt(MaxFieldPixels / (box.width() * box.height())));
    QBrush field(ColourField(corner, colour, box, scale));
    field.setTransform(QTransform::fromTranslate(box.left(), box.top()).scale(1 / scale, 1 / scale));
    QPainterPath triangle;
    triangle.addPolygon(outline);
    triangle.closeSubpath();
    painter.setWorldTransform(QTransform());
    painter.fillPath(triangle, field);
    return Ok();
}

} // namespace

Status PlayGradientFill(EmfPlayback& pb, const GradientRecord& record) {
    const auto& v = record.vertices;
    const auto& index = record.indexes;
    if (record.mode == GradientRecord::Triangle) {
        for (size_t i = 0; i + 2 < index.size(); i += 3)
            TRY(FillTriangle(pb, {&v[index[i]], &v[index[i + 1]], &v[index[i + 2]]}));
        return Ok();
    }
    for (size_t i = 0; i + 1 < index.size(); i += 2)
        TRY(FillRectangle(pb, v[index[i]], v[index[i + 1]], record.mode == GradientRecord::RectHorizontal));
    return Ok();
}

} // namespace emf
