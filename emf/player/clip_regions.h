#pragma once

#include "emf/format/emf_record_structs.h"
#include "emf/format/gdi.h"

#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <optional>
#include <vector>

namespace emf {

class EmfPlayback;

// Building and combining clip regions in output device pixels.

// A rectangle given in some units, mapped to the output.
QRegion MappedRectRegion(EmfPlayback& pb, const QRectF& rect, const QTransform& toOutput);
// A list of rectangles (region data), mapped to the output; the union is
// built pairwise so that many rectangles stay O(n log n).
QRegion MappedRectsRegion(EmfPlayback& pb, const std::vector<RectL>& rects, const QTransform& toOutput);
// The area a path encloses, mapped to the output.
QRegion MappedPathRegion(EmfPlayback& pb, const QPainterPath& path, const QTransform& toOutput);

enum class ClipCombine { Changed, Unchanged, BadMode };

// Combines `region` into the current clip by an RGN_* mode; nullopt means
// "not clipped". Past the page's clip budget the clip is left unchanged.
ClipCombine CombineClip(EmfPlayback& pb, std::optional<QRegion>& clip, const QRegion& region,
                        gdi::RegionMode mode);

} // namespace emf
