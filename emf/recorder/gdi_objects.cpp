/*
 * Turns Qt pens and brushes into GdiObjectRecipe values, each a stock index or the little-endian
 * fields of a create record. PenRecipe chooses between a one-pixel cosmetic pen and a geometric
 * one and passes its choice to ExtCreatePenFields; BrushRecipe chooses among null, hatched,
 * textured and solid brushes. BrushRecipe cannot refuse a brush, so NeedsRasterFill has to be
 * asked first. No state is kept between calls, and recipes compare field by field, so equal input
 * must give equal bytes.
 */
#include "emf/recorder/gdi_objects.h"

#include "emf/dib/dib.h"
#include "emf/format/gdi.h"
#include "emf/recorder/emf_page_geometry.h"
#include "emf/recorder/le_byte_writer.h"

#include <QImage>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace emf {

namespace {

using gdi::PenLine;
constexpr uint32_t DibRgbColors = 0;
constexpr double UnitsPerPixel = EmfLogicalUnitsPerPixel;

GdiObjectRecipe Stock(GdiObjectKind kind, uint32_t index) {
    GdiObjectRecipe recipe;
    recipe.kind = kind;
    recipe.stockIndex = index;
    return recipe;
}

// The lower bound of 1 keeps a thin pen or a short dash from rounding to nothing: 0.3 gives 1.
uint32_t ToUnits(double value) {
    return uint32_t(std::clamp(std::lround(value), 1L, 0x7FFFFFFFL));
}

// Square root of the area factor, so a scale of 2 by 8 gives 4 and rotation changes nothing. A
// collapsed transform counts as 1 because PenRecipe divides by the result.
double TransformScale(const QTransform& transform) {
    const double scale = std::sqrt(std::abs(transform.determinant()));
    return scale > 1e-9 ? scale : 1.0;
}

gdi::PenEndCap EndCap(Qt::PenCapStyle cap) {
    switch (cap) {
    case Qt::FlatCap:
        return gdi::PenEndCap::Flat;
    case Qt::RoundCap:
        return gdi::PenEndCap::Round;
    default:
        return gdi::PenEndCap::Square;
    }
}

gdi::PenJoin Join(Qt::PenJoinStyle join) {
    switch (join) {
    case Qt::RoundJoin:
        return gdi::PenJoin::Round;
    case Qt::BevelJoin:
        return gdi::PenJoin::Bevel;
    default:
        return gdi::PenJoin::Miter;
    }
}

// GDI's own dash styles for one-pixel pens, which draw Qt's standard patterns.
PenLine CosmeticDashStyle(Qt::PenStyle style) {
    switch (style) {
    case Qt::SolidLine:
        return PenLine::Solid;
    case Qt::DashLine:
        return PenLine::Dash;
    case Qt::DotLine:
        return PenLine::Dot;
    case Qt::DashDotLine:
        return PenLine::DashDot;
    case Qt::DashDotDotLine:
        return PenLine::DashDotDot;
    // Custom dash patterns end here; UserStyle is what makes PenRecipe add explicit dash entries.
    default:
        return PenLine::UserStyle;
    }
}

std::vector<uint8_t> ExtCreatePenFields(gdi::PenStyle style, uint32_t width, const QColor& color,
                                        const std::vector<uint32_t>& entries) {
    LeByteWriter fields;
    fields.U32(0).U32(0).U32(0).U32(0); // no pattern bitmap: offBmi, cbBmi, offBits, cbBits
    fields.U32(style.Bits()).U32(width).U32(uint32_t(gdi::BrushStyle::Solid)).U32(ColorRef(color)).U32(0);
    // The count is written even when it is 0, as for solid pens; the entries follow it directly.
    fields.U32(uint32_t(entries.size()));
    for (uint32_t entry : entries)
        fields.U32(entry);
    return std::move(fields).Take();
}

// Qt's pattern alternates dash and gap lengths in pen widths, so the caller passes the size of one
// width: at 32 units, a pattern of 4, 2 becomes 128, 64.
std::vector<uint32_t> DashEntries(const QPen& pen, double unitsPerPatternStep) {
    std::vector<uint32_t> entries;
    for (double step : pen.dashPattern())
        entries.push_back(ToUnits(step * unitsPerPatternStep));
    return entries;
}

gdi::HatchStyle HatchStyle(Qt::BrushStyle style) {
    switch (style) {
    case Qt::HorPattern:
        return gdi::HatchStyle::Horizontal;
    case Qt::VerPattern:
        return gdi::HatchStyle::Vertical;
    case Qt::FDiagPattern:
        return gdi::HatchStyle::FDiagonal;
    case Qt::BDiagPattern:
        return gdi::HatchStyle::BDiagonal;
    case Qt::CrossPattern:
        return gdi::HatchStyle::Cross;
    // Stands for DiagCrossPattern alone as long as callers test IsHatch first, as BrushRecipe
    // does.
    default:
        return gdi::HatchStyle::DiagCross;
    }
}

// Relies on Qt numbering its hatch patterns in one unbroken run from HorPattern to
// DiagCrossPattern.
bool IsHatch(Qt::BrushStyle style) {
    return style >= Qt::HorPattern && style <= Qt::DiagCrossPattern;
}

GdiObjectRecipe DibPatternBrush(const QImage& tile) {
    const EncodedDib dib = EncodeDib(tile.convertToFormat(QImage::Format_RGB32));
    // Offsets count from the start of the record, whose type, size and handle are not part of
    // fields. With a 40-byte header the pixel bits would start at BmiOffset + 40.
    constexpr uint32_t BmiOffset =
        EmfRecordFixedSize(EmfRecordType::CreateDIBPatternBrushPt); // after the fixed fields
    LeByteWriter fields;
    fields.U32(DibRgbColors);
    fields.U32(BmiOffset).U32(uint32_t(dib.header.size()));
    fields.U32(BmiOffset + uint32_t(dib.header.size())).U32(uint32_t(dib.bits.size()));
    fields.Bytes(dib.header).Bytes(dib.bits);
    GdiObjectRecipe recipe;
    recipe.kind = GdiObjectKind::Brush;
    recipe.createType = EmfRecordType::CreateDIBPatternBrushPt;
    recipe.fields = std::move(fields).Take();
    return recipe;
}

GdiObjectRecipe IndirectBrush(gdi::BrushStyle style, const QColor& color,
                              gdi::HatchStyle hatch = gdi::HatchStyle::Horizontal) {
    LeByteWriter fields;
    // The hatch is written for solid brushes too; its fixed default lets two solid brushes of one
    // colour compare equal.
    fields.U32(uint32_t(style)).U32(ColorRef(color)).U32(uint32_t(hatch));
    GdiObjectRecipe recipe;
    recipe.kind = GdiObjectKind::Brush;
    recipe.createType = EmfRecordType::CreateBrushIndirect;
    recipe.fields = std::move(fields).Take();
    return recipe;
}

} // namespace

uint32_t ColorRef(const QColor& color) {
    // Colours held as HSV or CMYK are converted first. Red takes the low byte: (255, 128, 0)
    // becomes 0x000080FF.
    const QColor rgb = color.toRgb();
    return uint32_t(rgb.red()) | uint32_t(rgb.green()) << 8 | uint32_t(rgb.blue()) << 16;
}

GdiObjectRecipe PenRecipe(const QPen& pen, const QTransform& userToDevice) {
    if (pen.style() == Qt::NoPen)
        return Stock(GdiObjectKind::Pen, StockNullPen);
    const double deviceWidth = pen.isCosmetic() ? pen.widthF() : 0;
    GdiObjectRecipe recipe;
    recipe.kind = GdiObjectKind::Pen;
    recipe.createType = EmfRecordType::ExtCreatePen;
    // Qt also reports a pen of width 0 as cosmetic, so it becomes a one-pixel pen here.
    if (pen.isCosmetic() && deviceWidth <= 1) {
        const PenLine dash = CosmeticDashStyle(pen.style());
        // The pen is one pixel wide, so the steps of a custom pattern are already pixels and need
        // no scaling.
        const auto entries = dash == PenLine::UserStyle ? DashEntries(pen, 1.0) : std::vector<uint32_t>{};
        recipe.fields = ExtCreatePenFields(dash, 1, pen.color(), entries);
        return recipe;
    }
    // Logical width: user units × Unit, or device pixels brought back through
    // the transform for a wide cosmetic pen.
    const double userWidth = pen.isCosmetic() ? deviceWidth / TransformScale(userToDevice) : pen.widthF();
    // A 3-pixel cosmetic pen under a scale of 2 has a userWidth of 1.5, which the transform brings
    // back to 3 pixels.
    const double logicalWidth = userWidth * UnitsPerPixel;
    // Even Qt's standard dashes become a user style here, so their lengths follow Qt's pattern and
    // the pen width.
    const PenLine dash = pen.style() == Qt::SolidLine ? PenLine::Solid : PenLine::UserStyle;
    // Qt measures dashes in pen widths, never less than one unit of width.
    const auto entries = dash == PenLine::UserStyle
                             ? DashEntries(pen, std::max(userWidth, 1.0) * UnitsPerPixel)
                             : std::vector<uint32_t>{};
    const gdi::PenStyle style(dash, EndCap(pen.capStyle()), Join(pen.joinStyle()), gdi::PenType::Geometric);
    recipe.fields = ExtCreatePenFields(style, ToUnits(logicalWidth), pen.color(), entries);
    return recipe;
}

float GdiMiterLimit(const QPen& pen) {
    // Qt's distance covers half the miter length, hence the factor: a Qt limit of 2 becomes 4.
    return float(2.0 * pen.miterLimit());
}

bool NeedsRasterFill(const QBrush& brush) {
    const Qt::BrushStyle style = brush.style();
    // Tested before the transform, which makes no difference to an empty or uniform fill.
    if (style == Qt::NoBrush || style == Qt::SolidPattern)
        return false;
    if (!brush.transform().isIdentity())
        return true;
    if (IsHatch(style))
        return false;
    if (style == Qt::TexturePattern) {
        const QImage texture = brush.textureImage();
        return texture.isNull() || texture.hasAlphaChannel() || texture.depth() == 1;
    }
    return true; // dense patterns and gradients
}

GdiObjectRecipe BrushRecipe(const QBrush& brush) {
    const Qt::BrushStyle style = brush.style();
    if (style == Qt::NoBrush)
        return Stock(GdiObjectKind::Brush, StockNullBrush);
    if (IsHatch(style))
        return IndirectBrush(gdi::BrushStyle::Hatched, brush.color(), HatchStyle(style));
    if (style == Qt::TexturePattern && !brush.textureImage().isNull())
        return DibPatternBrush(brush.textureImage());
    // Also catches whatever matched nothing above: a gradient passed here would come out as a flat
    // brush.color().
    return IndirectBrush(gdi::BrushStyle::Solid, brush.color());
}

double FontPixelSize(const QFont& font, int pixelsPerInch) {
    // Qt returns -1 for the pixel size of a font set in points. Such a font is converted at 72
    // points to the inch: 12 points at 96 pixels per inch give 16.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * pixelsPerInch / 72.0;
}

} // namespace emf
