#pragma once

#include "emf/player/dc_state.h"

#include <QBrush>
#include <QPen>

class QPainterPath;

namespace emf {

class EmfPlayback;

// GDI's pens, brushes and raster operations expressed with QPainter.

QColor ColorFromRef(uint32_t colorRef);

// Paints a shape given in logical units with the selected pen and brush, or
// adds it to the open path bracket instead. `fill` and `stroke` say which
// parts GDI would draw for this kind of shape.
void PaintShape(EmfPlayback& pb, const QPainterPath& logical, bool fill, bool stroke);
// The same for a shape whose brush covers `filled` and whose pen follows
// `outline` (a box on whole device pixels); the path bracket takes the
// outline.
void PaintShape(EmfPlayback& pb, const QPainterPath& filled, const QPainterPath& outline);

// Adds a figure in logical units to the open path bracket; `connect` joins it
// to the figure in progress when it starts where that one ends.
void AddToPath(EmfPlayback& pb, const QPainterPath& logical, bool connect);
// The path bracket's figures in the current logical units.
QPainterPath PathInLogicalUnits(EmfPlayback& pb);

// Fills a shape (logical units) with a brush, honouring hatch backgrounds and
// the binary raster operation. These three leave out the points the device
// cannot show (pixel_outline.h).
void FillShape(EmfPlayback& pb, const QPainterPath& logical, const LogicalBrush& brush);
// Strokes a shape (logical units) with the selected pen.
void StrokeShape(EmfPlayback& pb, const QPainterPath& logical);

// Sets the painter up for the current ROP2 with `color` as the source colour;
// returns false when nothing is to be drawn (R2_NOP) and may replace the
// colour (R2_BLACK, R2_WHITE, R2_NOTCOPYPEN on devices without raster ops).
bool ApplyRop2(EmfPlayback& pb, QColor& color);

// The brush's Qt form; hatch and pattern brushes are anchored at the brush
// origin. Null brushes give Qt::NoBrush.
QBrush ToQBrush(EmfPlayback& pb, const LogicalBrush& brush, const QColor& color);

} // namespace emf
