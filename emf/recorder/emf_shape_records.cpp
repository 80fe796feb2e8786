/*
 * Turns points, rectangles and painter paths into the finished bytes of EMF records. The simple
 * builders write their fields straight after the record header, while the poly builders first scan
 * their points to choose between 16-bit and 32-bit coordinates and to find the bounds. Paths go
 * through FigureRecorder, which converts each point to logical units, gathers neighbouring
 * segments of one kind and hands each run to PolyRecord. The poly builders do no conversion, so
 * their callers must pass logical units.
 */
#include "emf/recorder/emf_shape_records.h"

#include "emf/recorder/emf_page_geometry.h"
#include "emf/recorder/emf_record_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace platform;

namespace emf {

namespace {

// At 16 units to the pixel the 16-bit form reaches 32767 / 16, just under 2048 pixels, so larger
// pages need the 32-bit form. No points at all count as fitting.
bool FitsInt16(std::span<const QPoint> points) {
    return std::all_of(
        points.begin(), points.end(),
        [](const QPoint& p) {
            return p.x() >= INT16_MIN && p.x() <= INT16_MAX && p.y() >= INT16_MIN && p.y() <= INT16_MAX;
        });
}

QRect BoundsOf(std::span<const QPoint> points) {
    // With no points the bounds are inverted, right and bottom being -1, which marks an empty
    // rectangle.
    if (points.empty())
        return QRect(QPoint(0, 0), QPoint(-1, -1));
    int left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (const QPoint& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // Built from two corners because QRect then returns exactly these values from right() and
    // bottom(), which WriteBounds reads back.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void WritePoints(LeByteWriter& record, std::span<const QPoint> points, bool small) {
    for (const QPoint& p : points)
        if (small)
            record.I16(int16_t(p.x())).I16(int16_t(p.y()));
        else
            record.I32(p.x()).I32(p.y());
}

void WriteBounds(LeByteWriter& record, const QRect& bounds) {
    record.Rect(bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
}

// Compares after rounding, as the reader will see the points: 10.00 and 10.02 both become 160 and
// count as one point.
bool SamePoint(const QPointF& a, const QPointF& b) {
    return ToLogical(a) == ToLogical(b);
}

} // namespace

int32_t ToLogical(double value) {
    const double units = std::round(value * EmfLogicalUnitsPerPixel);
    // NaN is the one value unequal to itself. It must be caught here, since the clamp would let it
    // through and converting it to an integer is undefined.
    if (!(units == units))
        return 0; // NaN
    // Half the integer range is kept so that the difference between two coordinates still fits in
    // 32 bits: at the extremes it is exactly INT32_MAX.
    return int32_t(std::clamp(units, double(INT32_MIN / 2), double(INT32_MAX / 2)));
}

QPoint ToLogical(const QPointF& point) {
    return QPoint(ToLogical(point.x()), ToLogical(point.y()));
}

std::vector<uint8_t> EmptyRecord(EmfRecordType type) {
    return EmfRecordBuilder(type).Finish();
}

std::vector<uint8_t> ValueRecord(EmfRecordType type, uint32_t value) {
    EmfRecordBuilder record(type);
    record.U32(value);
    return std::move(record).Finish();
}

std::vector<uint8_t> FloatRecord(EmfRecordType type, float value) {
    EmfRecordBuilder record(type);
    record.F32(value);
    return std::move(record).Finish();
}

std::vector<uint8_t> PairRecord(EmfRecordType type, int32_t first, int32_t second) {
    EmfRecordBuilder record(type);
    record.I32(first).I32(second);
    return std::move(record).Finish();
}

std::vector<uint8_t> RectRecord(EmfRecordType type, const QRect& rect) {
    EmfRecordBuilder record(type);
    WriteBounds(record, rect);
    return std::move(record).Finish();
}

std::vector<uint8_t> PolyRecord(EmfRecordType type16, EmfRecordType type32, std::span<const QPoint> points) {
    const bool small = FitsInt16(points);
    EmfRecordBuilder record(small ? type16 : type32);
    // The bounds are 32-bit in both forms; only the points shrink.
    WriteBounds(record, BoundsOf(points));
    record.U32(uint32_t(points.size()));
    WritePoints(record, points, small);
    return std::move(record).Finish();
}

std::vector<uint8_t> PolyPolyRecord(EmfRecordType type16, EmfRecordType type32,
                                    std::span<const QPolygon> polygons) {
    std::vector<QPoint> all;
    for (const QPolygon& polygon : polygons)
        all.insert(all.end(), polygon.begin(), polygon.end());
    // One choice covers the whole record, so a single far point in one polygon moves them all to
    // the 32-bit form.
    const bool small = FitsInt16(all);
    EmfRecordBuilder record(small ? type16 : type32);
    WriteBounds(record, BoundsOf(all));
    // The totals come first, then the size of each polygon, then the points in one run. Two
    // separate lines give 2, 4, 2, 2 and four points.
    record.U32(uint32_t(polygons.size())).U32(uint32_t(all.size()));
    for (const QPolygon& polygon : polygons)
        record.U32(uint32_t(polygon.size()));
    WritePoints(record, all, small);
    return std::move(record).Finish();
}

bool HasOpenFigure(const QPainterPath& path) {
    QPointF start, last;
    bool inFigure = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // A figure is judged only when the next one starts, or after the loop for the last
            // one. A lone move leaves start and last equal and so is not open.
            if (inFigure && !SamePoint(start, last))
                return true;
            start = last = e;
            inFigure = true;
        } else {
            // Control points of a curve pass through here too, but its end point is its last
            // element, so the value left over is the right one.
            last = e;
        }
    }
    return inFigure && !SamePoint(start, last);
}

namespace {

// Collects the figures of a path as records, batching runs of lines and of
// curves into one record each.
class FigureRecorder {
public:
    void MoveTo(const QPointF& point) {
        // The previous figure has to be flushed and closed before the new MOVETOEX, or its
        // CLOSEFIGURE would apply to the wrong figure.
        EndFigure();
        const QPoint p = ToLogical(point);
        m_records.push_back(PairRecord(EmfRecordType::MoveToEx, p.x(), p.y()));
        m_start = m_last = point;
        m_segments = 0;
    }
    // The points must not be empty, as the last one becomes the current position. A curve brings
    // three points but counts as one segment.
    void Segment(bool curve, std::span<const QPointF> points) {
        // A change of kind ends the run, which keeps lines and curves in drawing order.
        if (curve != m_runIsCurve)
            Flush();
        m_runIsCurve = curve;
        for (const QPointF& point : points)
            m_run.push_back(ToLogical(point));
        m_last = points.back();
        ++m_segments;
    }
    std::vector<std::vector<uint8_t>> Finish() {
        EndFigure();
        return std::move(m_records);
    }

private:
    void Flush() {
        if (m_run.empty())
            return;
        m_records.push_back(
            m_runIsCurve ? PolyRecord(EmfRecordType::PolyBezierTo16, EmfRecordType::PolyBezierTo, m_run)
                         : PolyRecord(EmfRecordType::PolylineTo16, EmfRecordType::PolylineTo, m_run));
        m_run.clear();
    }
    void EndFigure() {
        Flush();
        // A triangle drawn back to its start becomes MOVETOEX, one POLYLINETO of three points and
        // CLOSEFIGURE, giving a joined corner instead of two line ends. A figure of one segment,
        // such as a zero-length line, gets no CLOSEFIGURE.
        if (m_segments > 1 && SamePoint(m_start, m_last))
            m_records.push_back(EmptyRecord(EmfRecordType::CloseFigure));
        m_segments = 0;
    }

    std::vector<std::vector<uint8_t>> m_records;
    // Logical points waiting to be written. The figure's start is not among them, because the "To"
    // records continue from the current position.
    std::vector<QPoint> m_run;
    bool m_runIsCurve = false;
    QPointF m_start, m_last;
    int m_segments = 0;
};

} // namespace

std::vector<std::vector<uint8_t>> PathFigureRecords(const QPainterPath& path) {
    FigureRecorder figures;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            figures.MoveTo(e);
        } else if (e.isLineTo()) {
            const QPointF point = e;
            figures.Segment(false, std::span(&point, 1));
        } else if (e.isCurveTo() && i + 2 < count) {
            // Qt stores a cubic as three consecutive elements: the first control point, then the
            // second control point and the end point as data elements. The loop index skips the
            // latter two.
            const QPointF points[3] = {e, path.elementAt(i + 1), path.elementAt(i + 2)};
            figures.Segment(true, points);
            i += 2;
        }
    }
    return figures.Finish();
}

} // namespace emf
