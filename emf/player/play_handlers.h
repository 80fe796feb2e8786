/*
 * Declares the functions that play parsed metafile records, each given the shared EmfPlayback and
 * one record and answering with a Status. Records affect one another through the state held there,
 * so their order matters: creating an object fills a table slot, selecting copies it into the
 * device context, and later shapes draw with that copy. An open path bracket redirects line
 * figures into a path, which a later draw or clip record uses up. The templates serve records that
 * differ in one choice, fixed at compile time by the argument.
 */
#pragma once

#include "emf/format/emf_record_structs.h"
#include "emf/player/dc_state.h"
#include "platform/result.h"

namespace emf {

class EmfPlayback;

// One handler per record family; each turns a parsed record into a change of
// the device context or into painting. A returned error skips the record.

// State and mapping.
template <auto Member> platform::Status PlaySetValue(EmfPlayback& pb, const ValueRecord& record);
template <auto Member> platform::Status PlaySetColor(EmfPlayback& pb, const ValueRecord& record);
platform::Status PlaySetMapMode(EmfPlayback& pb, const ValueRecord& record);
platform::Status PlaySetMiterLimit(EmfPlayback& pb, const ValueRecord& record);
platform::Status PlaySetWindowExt(EmfPlayback& pb, const PointRecord& record);
platform::Status PlaySetViewportExt(EmfPlayback& pb, const PointRecord& record);
platform::Status PlaySetWindowOrg(EmfPlayback& pb, const PointRecord& record);
platform::Status PlaySetViewportOrg(EmfPlayback& pb, const PointRecord& record);
platform::Status PlaySetBrushOrg(EmfPlayback& pb, const PointRecord& record);
platform::Status PlayScaleWindowExt(EmfPlayback& pb, const ScaleExtRecord& record);
platform::Status PlayScaleViewportExt(EmfPlayback& pb, const ScaleExtRecord& record);
platform::Status PlaySetWorldTransform(EmfPlayback& pb, const TransformRecord& record);
platform::Status PlayModifyWorldTransform(EmfPlayback& pb, const TransformRecord& record);
platform::Status PlaySaveDC(EmfPlayback& pb, const NoFields& record);
platform::Status PlayRestoreDC(EmfPlayback& pb, const ValueRecord& record);
platform::Status PlayMoveTo(EmfPlayback& pb, const PointRecord& record);
platform::Status PlayIgnored(EmfPlayback& pb, const NoFields& record);

// Objects.
platform::Status PlayCreatePen(EmfPlayback& pb, const PenRecord& record);
platform::Status PlayCreateBrush(EmfPlayback& pb, const BrushRecord& record);
platform::Status PlayCreateFont(EmfPlayback& pb, const FontRecord& record);
// With the top bit set the value names a stock object, otherwise a slot in the object table. The
// object is copied into the device context, and selecting an empty slot is an error.
platform::Status PlaySelectObject(EmfPlayback& pb, const ValueRecord& record);
platform::Status PlayDeleteObject(EmfPlayback& pb, const ValueRecord& record);

// Shapes.
enum class BoxShape { Rectangle, Ellipse };
template <BoxShape Shape> platform::Status PlayBox(EmfPlayback& pb, const RectRecord& record);
platform::Status PlayRoundRect(EmfPlayback& pb, const RoundRectRecord& record);
enum class ArcShape { Arc, ArcTo, Chord, Pie };
template <ArcShape Shape> platform::Status PlayArc(EmfPlayback& pb, const ArcRecord& record);
platform::Status PlayAngleArc(EmfPlayback& pb, const AngleArcRecord& record);
platform::Status PlayLineTo(EmfPlayback& pb, const PointRecord& record);
platform::Status PlaySetPixel(EmfPlayback& pb, const PixelRecord& record);
enum class PolyShape { Polygon, Polyline, PolyBezier, PolylineTo, PolyBezierTo };
template <PolyShape Shape> platform::Status PlayPoly(EmfPlayback& pb, const PolyRecord& record);
template <bool Closed> platform::Status PlayPolyPoly(EmfPlayback& pb, const PolyPolyRecord& record);
platform::Status PlayPolyDraw(EmfPlayback& pb, const PolyDrawRecord& record);
// Indexes are taken in threes for triangles and in twos for rectangles; an incomplete group at the
// end is ignored.
platform::Status PlayGradientFill(EmfPlayback& pb, const GradientRecord& record);

// Paths.
platform::Status PlayBeginPath(EmfPlayback& pb, const NoFields& record);
platform::Status PlayEndPath(EmfPlayback& pb, const NoFields& record);
platform::Status PlayCloseFigure(EmfPlayback& pb, const NoFields& record);
platform::Status PlayAbortPath(EmfPlayback& pb, const NoFields& record);
// Each use first closes a bracket left open, then resets the path, so a second draw record finds
// none and does nothing.
enum class PathUse { Fill, Stroke, StrokeAndFill };
template <PathUse Use> platform::Status PlayPathDraw(EmfPlayback& pb, const NoFields& record);
platform::Status PlayFlattenPath(EmfPlayback& pb, const NoFields& record);
// Replaces the path with its stroked outline, so the pen and miter limit must be set before this
// record.
platform::Status PlayWidenPath(EmfPlayback& pb, const NoFields& record);

// Clipping.
platform::Status PlayIntersectClipRect(EmfPlayback& pb, const RectRecord& record);
platform::Status PlayExcludeClipRect(EmfPlayback& pb, const RectRecord& record);
platform::Status PlayOffsetClip(EmfPlayback& pb, const PointRecord& record);
// Moves the current clip into the meta-region, intersecting it with one already set, then clears
// the clip so that later clip records start afresh.
platform::Status PlaySetMetaRegion(EmfPlayback& pb, const NoFields& record);
platform::Status PlaySelectClipRegion(EmfPlayback& pb, const RegionRecord& record);
// The value is the region mode. The path is used up even when the clip budget is spent.
platform::Status PlaySelectClipPath(EmfPlayback& pb, const ValueRecord& record);

// Regions drawn with brushes.
enum class RegionUse { Fill, Frame, Invert, Paint };
template <RegionUse Use> platform::Status PlayRegion(EmfPlayback& pb, const RegionRecord& record);

// Text and bitmaps.
platform::Status PlayText(EmfPlayback& pb, const TextRecord& record);
enum class BlitKind { Raster, Alpha, Transparent, Mask, Parallelogram };
template <BlitKind Kind> platform::Status PlayBlit(EmfPlayback& pb, const BlitRecord& record);

} // namespace emf
