#pragma once

#include "emf/format/emf_records.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QTransform>

#include <cstdint>
#include <vector>

namespace emf {

// GDI objects described from Qt's pen, brush and font: either a stock object
// to select, or the fields of the record that creates the object (everything
// after its handle). Two equal descriptions make the same object, which is how
// the recorder reuses objects it has already created.

enum class GdiObjectKind { Pen, Brush, Font };

struct GdiObjectRecipe {
    GdiObjectKind kind = GdiObjectKind::Pen;
    uint32_t stockIndex = NoStock; // a stock object (NULL_PEN, NULL_BRUSH) instead of a new one
    EmfRecordType createType = EmfRecordType::ExtCreatePen;
    std::vector<uint8_t> fields;

    static constexpr uint32_t NoStock = 0xFFFFFFFF;
    bool IsStock() const { return stockIndex != NoStock; }
    bool operator==(const GdiObjectRecipe&) const = default;
};

inline constexpr uint32_t StockNullBrush = 5;
inline constexpr uint32_t StockNullPen = 8;

// COLORREF of a colour (its alpha is dropped).
uint32_t ColorRef(const QColor& color);

// The pen as EXTCREATEPEN: a cosmetic one-pixel pen for Qt's hairlines, a
// geometric pen (width, caps, join, dashes as a user style) otherwise. A
// cosmetic pen wider than a pixel becomes a geometric one of that width
// measured through userToDevice.
GdiObjectRecipe PenRecipe(const QPen& pen, const QTransform& userToDevice);

// GDI measures the miter limit as miter length over line width; Qt as the
// distance from the join point in pen widths.
float GdiMiterLimit(const QPen& pen);

// Solid, null and hatched brushes as CREATEBRUSHINDIRECT; opaque textures as
// CREATEDIBPATTERNBRUSHPT. Brushes for which NeedsRasterFill holds are not
// accepted.
GdiObjectRecipe BrushRecipe(const QBrush& brush);

// True for fills that GDI brushes cannot reproduce: gradients, textures with
// alpha or a mask, transformed patterns, and Qt's dense patterns (GDI has no
// pattern brush that leaves the gaps transparent). The recorder paints those
// into an image instead.
bool NeedsRasterFill(const QBrush& brush);

// Em height of the font in device pixels at pixelsPerInch.
double FontPixelSize(const QFont& font, int pixelsPerInch);

// The font as EXTCREATEFONTINDIRECTW with a 320-byte LogFontPanose: the
// family actually used, a negative height (em size in logical units),
// weight, italic, underline and strike-out.
GdiObjectRecipe FontRecipe(const QFont& font, int pixelsPerInch);

} // namespace emf
