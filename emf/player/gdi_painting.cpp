#include "emf/player/gdi_painting.h"

#include "emf/player/emf_playback.h"
#include "emf/player/pixel_outline.h"
#include "emf/player/scanline_fill.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace platform;

namespace emf {

namespace {

// Binary raster operations by R2_* code (1..16) on devices that have them.
constexpr std::array<QPainter::CompositionMode, 17> Rop2Modes = {
    QPainter::CompositionMode_SourceOver,          // 0: not a code
    QPainter::CompositionMode_SourceOver,          // R2_BLACK (colour replaced)
    QPainter::RasterOp_NotSourceAndNotDestination, // R2_NOTMERGEPEN
    QPainter::RasterOp_NotSourceAndDestination,    // R2_MASKNOTPEN
    QPainter::RasterOp_NotSource,                  // R2_NOTCOPYPEN
    QPainter::RasterOp_SourceAndNotDestination,    // R2_MASKPENNOT
    QPainter::RasterOp_NotDestination,             // R2_NOT
    QPainter::RasterOp_SourceXorDestination,       // R2_XORPEN
    QPainter::RasterOp_NotSourceOrNotDestination,  // R2_NOTMASKPEN
    QPainter::RasterOp_SourceAndDestination,       // R2_MASKPEN
    QPainter::RasterOp_NotSourceXorDestination,    // R2_NOTXORPEN
    QPainter::CompositionMode_Destination,         // R2_NOP
    QPainter::RasterOp_NotSourceOrDestination,     // R2_MERGENOTPEN
    QPainter::CompositionMode_SourceOver,          // R2_COPYPEN
    QPainter::RasterOp_SourceOrNotDestination,     // R2_MERGEPENNOT
    QPainter::RasterOp_SourceOrDestination,        // R2_MERGEPEN
    QPainter::CompositionMode_SourceOver,          // R2_WHITE (colour replaced)
};

constexpr Qt::BrushStyle HatchStyles[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                          Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};

// Dash patterns of the stock styles: in device pixels for cosmetic pens, in
// pen widths for geometric ones (PS_DASH .. PS_DASHDOTDOT, then PS_ALTERNATE).
QVector<qreal> StockDashes(gdi::PenLine style, bool cosmetic) {
    switch (style) {
    case gdi::PenLine::Dash:
        return cosmetic ? QVector<qreal>{18, 6} : QVector<qreal>{3, 1};
    case gdi::PenLine::Dot:
        return cosmetic ? QVector<qreal>{3, 3} : QVector<qreal>{1, 1};
    case gdi::PenLine::DashDot:
        return cosmetic ? QVector<qreal>{9, 6, 3, 6} : QVector<qreal>{3, 1, 1, 1};
    case gdi::PenLine::DashDotDot:
        return cosmetic ? QVector<qreal>{9, 3, 3, 3, 3, 3} : QVector<qreal>{3, 1, 1, 1, 1, 1};
    case gdi::PenLine::Alternate:
        return {1, 1};
    default:
        return {};
    }
}

QVector<qreal> UserDashes(const LogicalPen& pen) {
    QVector<qreal> dashes;
    double unit = pen.width > 0 ? pen.width : 1;
    for (double entry : pen.dashes)
        dashes.push_back(std::max(entry / unit, 0.01));
    if (dashes.size() % 2 == 1)
        dashes += dashes; // an odd list repeats with on and off swapped
    return dashes;
}

// GDI draws every pen at least one device pixel wide, in its full colour:
// a pen thinner than that on the output is drawn as a cosmetic one.
// `pixelsPerUnit` is the output pixels a logical unit spans.
QPen ToQPen(const LogicalPen& pen, const QColor& color, double miterLimit, double pixelsPerUnit) {
    gdi::PenLine style = pen.style.Line();
    bool cosmetic = pen.width <= 0 || pen.width * pixelsPerUnit < 1;
    QPen qpen(color, cosmetic ? 0 : pen.width);
    qpen.setCosmetic(cosmetic);
    static constexpr Qt::PenCapStyle caps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
    static constexpr Qt::PenJoinStyle joins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
    qpen.setCapStyle(caps[std::min<uint32_t>(pen.style.EndCapIndex(), 2)]);
    qpen.setJoinStyle(joins[std::min<uint32_t>(pen.style.JoinIndex(), 2)]);
    qpen.setMiterLimit(miterLimit);
    QVector<qreal> dashes =
        style == gdi::PenLine::UserStyle ? UserDashes(pen) : StockDashes(style, pen.width <= 0);
    if (!dashes.isEmpty())
        qpen.setDashPattern(dashes);
    return qpen;
}

// Output pixels per logical unit, the mean of the two axes.
double PixelsPerUnit(const QTransform& toOutput) {
    return std::sqrt(std::abs(toOutput.determinant()));
}

// A monochrome pattern in two colours: clear bits in `clear`, set bits in `set`.
QImage ColoredMask(const QImage& mask, const QColor& clear, const QColor& set) {
    QImage colored(mask.size(), QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* bits = mask.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(colored.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            out[x] = (bits[x] != 0 ? set : clear).rgb();
    }
    return colored;
}

void SetLogicalTransform(EmfPlayback& pb) {
    pb.Painter().setWorldTransform(pb.LogicalToOutput());
}

} // namespace

QColor ColorFromRef(uint32_t colorRef) {
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

bool ApplyRop2(EmfPlayback& pb, QColor& color) {
    using gdi::Rop2;
    const auto code = uint32_t(pb.dc.rop2);
    const Rop2 rop =
        code >= uint32_t(Rop2::Black) && code <= uint32_t(Rop2::White) ? pb.dc.rop2 : Rop2::CopyPen;
    if (rop == Rop2::Nop)
        return false;
    if (rop == Rop2::Black)
        color = Qt::black;
    if (rop == Rop2::White)
        color = Qt::white;
    if (pb.RasterDevice()) {
        pb.Painter().setCompositionMode(Rop2Modes[size_t(rop)]);
        return true;
    }
    // Vector devices cannot combine with what is below; draw the pen's colour
    // (inverted for R2_NOTCOPYPEN) and leave the other operations as copies.
    if (rop == Rop2::NotCopyPen)
        color = QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
    pb.Painter().setCompositionMode(QPainter::CompositionMode_SourceOver);
    return rop != Rop2::Not; // no colour to draw
}

QBrush ToQBrush(EmfPlayback& pb, const LogicalBrush& brush, const QColor& color) {
    QBrush qbrush;
    switch (brush.style) {
    case gdi::BrushStyle::Solid:
        qbrush = QBrush(color);
        break;
    case gdi::BrushStyle::Hatched:
        qbrush = size_t(brush.hatch) < std::size(HatchStyles)
                     ? QBrush(color, HatchStyles[size_t(brush.hatch)])
                     : QBrush(color);
        break;
    case gdi::BrushStyle::Pattern:
    case gdi::BrushStyle::DibPattern:
    case gdi::BrushStyle::DibPatternPt:
        if (brush.pattern.isNull()) {
            qbrush = QBrush(color);
            break;
        }
        // GDI lays a pattern out in device pixels from the brush origin,
        // whatever the mapping; the brush is drawn in logical units, so undo
        // the mapping for it.
        qbrush = QBrush(brush.monochrome ? ColoredMask(brush.pattern, pb.dc.textColor, pb.dc.bkColor)
                                         : brush.pattern);
        qbrush.setTransform(QTransform::fromTranslate(pb.dc.brushOrigin.x(), pb.dc.brushOrigin.y()) *
                            pb.LogicalToDevice().inverted());
        return qbrush;
    default:
        return Qt::NoBrush;
    }
    // Hatches are 8 pixels of the device drawn on, from the brush origin.
    // Qt lays its own patterns out in the painter's device pixels but anchors
    // them through the inverse of the whole transform, so the brush undoes
    // all of it: what is left is a translation to the origin.
    const QPointF origin = pb.DeviceToOutput().map(pb.dc.brushOrigin);
    qbrush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()) * pb.LogicalToOutput().inverted());
    return qbrush;
}

namespace {

// A shape with more points than the device has pixels around it is filled
// by its fill rule on the device's rows: the painter is clipped to the
// pixels it covers and the brush fills the box around them. Qt's own fill
// would follow every crossing of one edge with another, which for a polygon
// of millions of random points takes most of a minute. Returns the box in logical
// units, or nothing when the shape is drawn as it is.
std::optional<QPainterPath> CoverWithScanlines(EmfPlayback& pb, const QPainterPath& logical) {
    QPainter& painter = pb.Painter();
    const QTransform& toOutput = pb.LogicalToOutput();
    if (!pb.RasterDevice() || !painter.device() || !MorePointsThanPixels(logical, toOutput))
        return std::nullopt;
    bool invertible = false;
    const QTransform toLogical = toOutput.inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    const QRect device(0, 0, painter.device()->width(), painter.device()->height());
    const QRect area = device & toOutput.mapRect(logical.controlPointRect()).toAlignedRect();
    const QRegion covered = ScanlineFill(logical, toOutput, logical.fillRule(), area);
    painter.setWorldTransform(QTransform());
    painter.setClipRegion(covered, Qt::IntersectClip);
    painter.setWorldTransform(toOutput);
    QPainterPath box;
    box.addPolygon(toLogical.map(QPolygonF(QRectF(covered.boundingRect()))));
    return box;
}

} // namespace

void FillShape(EmfPlayback& pb, const QPainterPath& shape, const LogicalBrush& brush) {
    if (brush.style == gdi::BrushStyle::Null)
        return;
    QPainter& painter = pb.Painter();
    SetLogicalTransform(pb);
    painter.save(); // the clip to the pixels of a shape filled by rows
    QPainterPath logical = WithoutSubpixelPoints(shape, pb.LogicalToOutput());
    if (std::optional<QPainterPath> box = CoverWithScanlines(pb, logical))
        logical = *box;
    painter.setPen(Qt::NoPen);
    if (brush.style == gdi::BrushStyle::Hatched && pb.dc.bkMode == gdi::BkMode::Opaque) {
        QColor background = pb.dc.bkColor;
        if (ApplyRop2(pb, background))
            painter.fillPath(logical, background);
    }
    QColor color = brush.color;
    if (ApplyRop2(pb, color))
        painter.fillPath(logical, ToQBrush(pb, brush, color));
    painter.restore();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void StrokeShape(EmfPlayback& pb, const QPainterPath& shape) {
    const LogicalPen& pen = pb.dc.pen;
    if (pen.style.Line() == gdi::PenLine::Null)
        return;
    QPainter& painter = pb.Painter();
    SetLogicalTransform(pb);
    const QPainterPath logical = WithoutSubpixelPoints(shape, pb.LogicalToOutput());
    painter.setBrush(Qt::NoBrush);
    QPen qpen = ToQPen(pen, pen.color, pb.dc.miterLimit, PixelsPerUnit(pb.LogicalToOutput()));
    const bool hatched = pen.brush && pen.brush->style == gdi::BrushStyle::Hatched;
    if ((qpen.style() != Qt::SolidLine || hatched) && pb.dc.bkMode == gdi::BkMode::Opaque) {
        QColor background = pb.dc.bkColor;
        if (ApplyRop2(pb, background)) {
            QPen gaps = qpen;
            gaps.setStyle(Qt::SolidLine);
            gaps.setColor(background);
            painter.strokePath(logical, gaps);
        }
    }
    QColor color = pen.color;
    if (ApplyRop2(pb, color)) {
        if (pen.brush)
            qpen.setBrush(ToQBrush(pb, *pen.brush, color));
        else
            qpen.setColor(color);
        painter.strokePath(logical, qpen);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void AddToPath(EmfPlayback& pb, const QPainterPath& logical, bool connect) {
    QPainterPath device = pb.LogicalToDevice().map(WithoutSubpixelPoints(logical, pb.LogicalToOutput()));
    QPainterPath& path = pb.dc.path.path;
    // A figure opened by a move stays open: Qt would join a connected path to
    // the figure before the move.
    const int count = path.elementCount();
    bool continues = connect && count > 0 && !path.elementAt(count - 1).isMoveTo() &&
                     device.elementCount() > 0 &&
                     QLineF(path.currentPosition(), device.elementAt(0)).length() < 1e-6;
    if (continues)
        path.connectPath(device);
    else
        path.addPath(device);
}

QPainterPath PathInLogicalUnits(EmfPlayback& pb) {
    bool invertible = false;
    QTransform toLogical = pb.LogicalToDevice().inverted(&invertible);
    return invertible ? toLogical.map(pb.dc.path.path) : QPainterPath();
}

namespace {

void FillByFillMode(EmfPlayback& pb, const QPainterPath& logical) {
    QPainterPath filled = logical;
    filled.setFillRule(pb.dc.polyFillMode == gdi::PolyFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    FillShape(pb, filled, pb.dc.brush);
}

} // namespace

void PaintShape(EmfPlayback& pb, const QPainterPath& shape, bool fill, bool stroke) {
    if (pb.dc.path.open) {
        AddToPath(pb, shape, false);
        return;
    }
    const QPainterPath logical = WithoutSubpixelPoints(shape, pb.LogicalToOutput()); // once for both
    if (fill)
        FillByFillMode(pb, logical);
    if (stroke)
        StrokeShape(pb, logical);
}

void PaintShape(EmfPlayback& pb, const QPainterPath& filled, const QPainterPath& outline) {
    if (pb.dc.path.open) {
        AddToPath(pb, outline, false);
        return;
    }
    FillByFillMode(pb, filled);
    StrokeShape(pb, outline);
}

} // namespace emf
