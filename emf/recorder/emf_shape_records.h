#pragma once

#include "emf/format/emf_records.h"

#include <QPainterPath>
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <cstdint>
#include <span>
#include <vector>

namespace emf {

// Records for shapes and simple settings, from coordinates already in the
// space the record is drawn in (user space under the recorded world
// transform, or device pixels under the identity). Coordinates become
// logical units by ToLogical.

QPoint ToLogical(const QPointF& point);
int32_t ToLogical(double value);

// A record with no fields (BEGINPATH, ENDPATH, CLOSEFIGURE, ...).
std::vector<uint8_t> EmptyRecord(EmfRecordType type);
// A record holding one 32-bit value (SETMAPMODE, SETBKMODE, SETTEXTCOLOR, ...).
std::vector<uint8_t> ValueRecord(EmfRecordType type, uint32_t value);
// A record holding a float (SETMITERLIMIT).
std::vector<uint8_t> FloatRecord(EmfRecordType type, float value);
// A record holding a size or a point as two 32-bit values (SETWINDOWEXTEX,
// SETVIEWPORTEXTEX, MOVETOEX, SETBRUSHORGEX).
std::vector<uint8_t> PairRecord(EmfRecordType type, int32_t first, int32_t second);
// A record holding one RectL: INTERSECTCLIPRECT, and the bounds of FILLPATH,
// STROKEPATH and STROKEANDFILLPATH.
std::vector<uint8_t> RectRecord(EmfRecordType type, const QRect& rect);

// POLYGON, POLYLINE, POLYBEZIERTO, POLYLINETO: the 16-bit form when every
// point fits it, else the 32-bit one (type16 and type32 name the pair).
std::vector<uint8_t> PolyRecord(EmfRecordType type16, EmfRecordType type32, std::span<const QPoint> points);
// POLYPOLYGON, POLYPOLYLINE, chosen the same way.
std::vector<uint8_t> PolyPolyRecord(EmfRecordType type16, EmfRecordType type32,
                                    std::span<const QPolygon> polygons);

// The records that define a path between BEGINPATH and ENDPATH: a MOVETOEX
// per figure, runs of POLYLINETO and POLYBEZIERTO, and CLOSEFIGURE for a
// figure that ends where it began. The bracket itself is not included.
std::vector<std::vector<uint8_t>> PathFigureRecords(const QPainterPath& path);
// True when some figure of the path does not end where it began, so that
// GDI's fill-and-stroke (which closes figures) would stroke a side Qt leaves
// open.
bool HasOpenFigure(const QPainterPath& path);

} // namespace emf
