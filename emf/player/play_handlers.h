/*
 * Declares the functions that play parsed records, each taking the playback state, which it may
 * change, and one read-only record. State, object and clip handlers leave their effect in the
 * playback object, where painting handlers find it, so records must be played in their order.
 * Variants of one operation are templates, chosen at compile time.
 */
#pragma once

#include "emf/format/emf_record_structs.h"
#include "emf/player/dc_state.h"
#include "platform/result.h"

class EmfPlayback;

// One handler per record family; each turns a parsed record into a change of
// the device context or into painting. A returned error skips the record.

// State and mapping.
template <auto Member> Status PlaySetValue(EmfPlayback& pb, const ValueRecord& record);
template <auto Member> Status PlaySetColor(EmfPlayback& pb, const ValueRecord& record);
Status PlaySetMapMode(EmfPlayback& pb, const ValueRecord& record);
Status PlaySetMiterLimit(EmfPlayback& pb, const ValueRecord& record);
Status PlaySetWindowExt(EmfPlayback& pb, const PointRecord& record);
Status PlaySetViewportExt(EmfPlayback& pb, const PointRecord& record);
Status PlaySetWindowOrg(EmfPlayback& pb, const PointRecord& record);
Status PlaySetViewportOrg(EmfPlayback& pb, const PointRecord& record);
Status PlaySetBrushOrg(EmfPlayback& pb, const PointRecord& record);
Status PlayScaleWindowExt(EmfPlayback& pb, const ScaleExtRecord& record);
Status PlayScaleViewportExt(EmfPlayback& pb, const ScaleExtRecord& record);
Status PlaySetWorldTransform(EmfPlayback& pb, const TransformRecord& record);
Status PlayModifyWorldTransform(EmfPlayback& pb, const TransformRecord& record);
Status PlaySaveDC(EmfPlayback& pb, const NoFields& record);
Status PlayRestoreDC(EmfPlayback& pb, const ValueRecord& record);
Status PlayMoveTo(EmfPlayback& pb, const PointRecord& record);
Status PlayIgnored(EmfPlayback& pb, const NoFields& record);

// Objects.
Status PlayCreatePen(EmfPlayback& pb, const PenRecord& record);
Status PlayCreateBrush(EmfPlayback& pb, const BrushRecord& record);
Status PlayCreateFont(EmfPlayback& pb, const FontRecord& record);
Status PlaySelectObject(EmfPlayback& pb, const ValueRecord& record);
Status PlayDeleteObject(EmfPlayback& pb, const ValueRecord& record);

// Shapes.
enum class BoxShape { Rectangle, Ellipse };
template <BoxShape Shape> Status PlayBox(EmfPlayback& pb, const RectRecord& record);
Status PlayRoundRect(EmfPlayback& pb, const RoundRectRecord& record);
enum class ArcShape { Arc, ArcTo, Chord, Pie };
template <ArcShape Shape> Status PlayArc(EmfPlayback& pb, const ArcRecord& record);
Status PlayAngleArc(EmfPlayback& pb, const AngleArcRecord& record);
Status PlayLineTo(EmfPlayback& pb, const PointRecord& record);
Status PlaySetPixel(EmfPlayback& pb, const PixelRecord& record);
enum class PolyShape { Polygon, Polyline, PolyBezier, PolylineTo, PolyBezierTo };
template <PolyShape Shape> Status PlayPoly(EmfPlayback& pb, const PolyRecord& record);
template <bool Closed> Status PlayPolyPoly(EmfPlayback& pb, const PolyPolyRecord& record);
Status PlayPolyDraw(EmfPlayback& pb, const PolyDrawRecord& record);
// Takes vertex indexes three at a time for triangles and two for rectangles, and ignores an
// incomplete group at the end: seven indexes make two triangles. The indexes must already lie
// within the vertices.
Status PlayGradientFill(EmfPlayback& pb, const GradientRecord& record);

// Paths.
Status PlayBeginPath(EmfPlayback& pb, const NoFields& record);
Status PlayEndPath(EmfPlayback& pb, const NoFields& record);
Status PlayCloseFigure(EmfPlayback& pb, const NoFields& record);
Status PlayAbortPath(EmfPlayback& pb, const NoFields& record);
enum class PathUse { Fill, Stroke, StrokeAndFill };
template <PathUse Use> Status PlayPathDraw(EmfPlayback& pb, const NoFields& record);
Status PlayFlattenPath(EmfPlayback& pb, const NoFields& record);
Status PlayWidenPath(EmfPlayback& pb, const NoFields& record);

// Clipping.
Status PlayIntersectClipRect(EmfPlayback& pb, const RectRecord& record);
Status PlayExcludeClipRect(EmfPlayback& pb, const RectRecord& record);
// The point is a distance: the mapped origin is subtracted from the mapped point, so the mapping's
// translation cancels out. Without a clip there is nothing to move.
Status PlayOffsetClip(EmfPlayback& pb, const PointRecord& record);
// Folds the current clip into the meta-region by intersection, or as a copy when there is none
// yet, then clears the clip.
Status PlaySetMetaRegion(EmfPlayback& pb, const NoFields& record);
Status PlaySelectClipRegion(EmfPlayback& pb, const RegionRecord& record);
// Uses up the path: it is reset before the clip budget is checked, so it is gone even when the
// clip stays unchanged.
Status PlaySelectClipPath(EmfPlayback& pb, const ValueRecord& record);

// Regions drawn with brushes.
enum class RegionUse { Fill, Frame, Invert, Paint };
template <RegionUse Use> Status PlayRegion(EmfPlayback& pb, const RegionRecord& record);

// Text and bitmaps.
Status PlayText(EmfPlayback& pb, const TextRecord& record);
enum class BlitKind { Raster, Alpha, Transparent, Mask, Parallelogram };
// With a source bitmap, the record's rop is read by kind: Transparent takes it as a colour key,
// while Alpha takes opacity from bits 16 to 23, so 0x00800000 gives 128 / 255, about 0.5. A new
// kind also needs an explicit instantiation beside the template's body in play_bitmaps.cpp.
template <BlitKind Kind> Status PlayBlit(EmfPlayback& pb, const BlitRecord& record);
