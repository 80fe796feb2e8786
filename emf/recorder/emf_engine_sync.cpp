// Bringing the recorded device context up to date with the painter's state.
#include "emf/recorder/emf_paint_engine.h"

#include "emf/format/gdi.h"
#include "emf/recorder/emf_record_builder.h"
#include "emf/recorder/emf_shape_records.h"

#include <cmath>
#include <optional>

using namespace platform;

namespace emf {

namespace {

constexpr uint32_t RgnCopy = uint32_t(gdi::RegionMode::Copy);

// The tolerance is absolute and absorbs rounding left by mapping a clip through a transform.
bool Near(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

// The path's rectangle when it is one axis-aligned rectangle: four corners
// joined by horizontal and vertical sides.
std::optional<QRectF> AsRectangle(const QPainterPath& path) {
    const QList<QPolygonF> polygons = path.toFillPolygons();
    if (polygons.size() != 1)
        return std::nullopt;
    // A closed polygon repeats its first point at the end, so a rectangle arrives with five
    // points; the repeat is dropped.
    QPolygonF corners = polygons[0];
    if (corners.size() == 5 && corners.isClosed())
        corners.removeLast();
    if (corners.size() != 4)
        return std::nullopt;
    for (qsizetype i = 0; i < 4; ++i) {
        const QPointF a = corners[i], b = corners[(i + 1) % 4];
        // Exactly one coordinate may stay the same along a side. If both do, the side has no
        // length; if neither does, it is slanted, as in a rotated rectangle.
        if (Near(a.x(), b.x()) == Near(a.y(), b.y()))
            return std::nullopt;
    }
    return corners.boundingRect();
}

std::vector<uint8_t> ResetClipRecord() {
    EmfRecordBuilder record(EmfRecordType::ExtSelectClipRgn);
    record.U32(0).U32(RgnCopy); // no region data: back to the default clip
    return std::move(record).Finish();
}

} // namespace

// Only the clip is taken over here, and nothing is recorded yet. Pen, brush and transform are read
// from the state when something is drawn.
void EmfPaintEngine::updateState(const QPaintEngineState& newState) {
    const auto dirty = newState.state();
    if (dirty & (DirtyClipPath | DirtyClipRegion))
        UpdateClip(newState);
    // This runs after UpdateClip(), which turns clipping on, so an explicit enabled flag in the
    // same update has the last word.
    if (dirty & DirtyClipEnabled)
        m_clipEnabled = newState.isClipEnabled();
}

void EmfPaintEngine::UpdateClip(const QPaintEngineState& newState) {
    const Qt::ClipOperation operation = newState.clipOperation();
    if (operation == Qt::NoClip) {
        m_clipSet = false;
        m_clipPath = QPainterPath();
        return;
    }
    QPainterPath area;
    if (newState.state() & DirtyClipPath)
        area = newState.clipPath();
    else
        area.addRegion(newState.clipRegion());
    // Mapping now fixes the clip in device coordinates, so later changes of the transform do not
    // move it.
    area = newState.transform().map(area);
    // Intersecting needs a clip in force; with none set, or with clipping disabled, the new area
    // simply becomes the clip.
    const bool intersect = operation == Qt::IntersectClip && m_clipSet && m_clipEnabled;
    m_clipPath = intersect ? m_clipPath.intersected(area) : area;
    m_clipSet = true;
    m_clipEnabled = true;
}

// Callers sync their own transform after this call, because writing a clip leaves the recorded one
// at identity.
void EmfPaintEngine::SyncClip() {
    const bool wanted = m_clipSet && m_clipEnabled;
    // While clipping is off on both sides, a different stored path does not matter and writes
    // nothing.
    if (wanted == m_recorded.clipped && (!wanted || m_clipPath == m_recorded.clip))
        return;
    // IntersectClipRect can only narrow the clip, so the old one must be lifted first; otherwise
    // moving from a small rectangle to a larger one would keep the small one.
    if (m_recorded.clipped)
        Append(ResetClipRecord());
    m_recorded.clipped = wanted;
    m_recorded.clip = wanted ? m_clipPath : QPainterPath();
    if (!wanted)
        return;
    // Clip records are written in device coordinates.
    SyncTransform(QTransform());
    if (const auto rect = AsRectangle(m_clipPath); rect || m_clipPath.isEmpty()) {
        // An empty clip is an empty rectangle: nothing passes.
        Append(
            RectRecord(EmfRecordType::IntersectClipRect,
                       rect ? QRect(ToLogical(rect->topLeft()), ToLogical(rect->bottomRight())) : QRect()));
        return;
    }
    // Other outlines are recorded as a path, which SelectClipPath then turns into the clip, so the
    // bracket must come directly before it.
    WritePathBracket(m_clipPath);
    Append(ValueRecord(EmfRecordType::SelectClipPath, RgnCopy));
}

void EmfPaintEngine::SyncTransform(const QTransform& transform) {
    if (transform == m_recorded.world)
        return;
    m_recorded.world = transform;
    if (transform.isIdentity()) {
        EmfRecordBuilder record(EmfRecordType::ModifyWorldTransform);
        // The identity mode resets the transform and ignores the matrix, but the record still has
        // room for one, so an identity matrix fills it.
        record.F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(uint32_t(gdi::WorldTransformMode::Identity));
        Append(std::move(record).Finish());
        return;
    }
    // Logical coordinates are user coordinates times the unit, and so are the
    // page coordinates the transform yields: only the offset scales.
    const float unit = float(EmfLogicalUnitsPerPixel);
    // Were the unit 10, a user x of 3 moved by 5 would be logical 30 plus an offset of 50, giving
    // 80, which is 8 in user terms. The four matrix factors multiply values already in units and
    // stay as they are.
    EmfRecordBuilder record(EmfRecordType::SetWorldTransform);
    record.F32(float(transform.m11())).F32(float(transform.m12()));
    record.F32(float(transform.m21())).F32(float(transform.m22()));
    record.F32(float(transform.dx()) * unit).F32(float(transform.dy()) * unit);
    Append(std::move(record).Finish());
}

void EmfPaintEngine::SyncPen(const QPen& pen, const QTransform& transform) {
    m_objects->Select(PenRecipe(pen, transform));
    // The miter limit matters only to wide pens with miter joins. For other pens the recorded
    // limit is left alone and stays true for the next comparison.
    if (pen.style() == Qt::NoPen || pen.isCosmetic() || pen.joinStyle() != Qt::MiterJoin)
        return;
    const float limit = GdiMiterLimit(pen);
    if (limit != m_recorded.miterLimit) {
        Append(FloatRecord(EmfRecordType::SetMiterLimit, limit));
        m_recorded.miterLimit = limit;
    }
}

void EmfPaintEngine::SyncTextColor(const QColor& color) {
    SyncValue(m_recorded.textColor, ColorRef(color), EmfRecordType::SetTextColor);
}

void EmfPaintEngine::SyncPolyFillMode(Qt::FillRule rule) {
    SyncValue(m_recorded.polyFillMode,
              uint32_t(rule == Qt::WindingFill ? gdi::PolyFillMode::Winding : gdi::PolyFillMode::Alternate),
              EmfRecordType::SetPolyFillMode);
}

void EmfPaintEngine::SyncBrushOrigin(const QTransform& transform) {
    // The origin is recorded in whole device pixels, so it depends on the transform as well as on
    // the brush origin: a mapped origin of (10.5, 3.2) becomes (11, 3).
    const QPointF device = transform.map(state->brushOrigin());
    const QPoint origin(int(std::lround(device.x())), int(std::lround(device.y())));
    if (origin == m_recorded.brushOrigin)
        return;
    Append(PairRecord(EmfRecordType::SetBrushOrgEx, origin.x(), origin.y()));
    m_recorded.brushOrigin = origin;
}

// The first argument refers to the recorded field itself. Updating it along with the record keeps
// it equal to what a player would hold at this point, which is what lets repeats be skipped.
void EmfPaintEngine::SyncValue(uint32_t& recorded, uint32_t wanted, EmfRecordType type) {
    if (recorded == wanted)
        return;
    Append(ValueRecord(type, wanted));
    recorded = wanted;
}

} // namespace emf
