/*
 * Plays metafile records one at a time onto a QPainter, fitting the page's frame into a target
 * rectangle. The constructor derives the mapping from reference-device pixels to the output and
 * saves the painter twice. Play then looks up a handler for each record and turns a failure into a
 * report entry, so the caller can go on with the next record. Handlers work on the shared state in
 * dc, whose mapping fields feed LogicalToOutput and whose clip reaches the painter through
 * ClipChanged. Two budgets bound the clip and bitmap work.
 */
#include "emf/player/emf_playback.h"

#include "emf/format/emf_records.h"
#include "emf/player/record_dispatch.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

using namespace platform;

namespace emf {

namespace {

constexpr int64_t ClipWorkBudget = 4'000'000; // region rectangles touched per page
constexpr int64_t PixelBudget = 256'000'000;  // bitmap pixels decoded per page
constexpr double FallbackPixelsPerMm = 96.0 / 25.4;

double Ratio(int32_t pixels, double millimetres) {
    // A header with a zero or negative size falls back to 96 pixels per inch, which also keeps
    // zero out of the later divisions by this ratio.
    return pixels > 0 && millimetres > 0 ? pixels / millimetres : FallbackPixelsPerMm;
}

// GDI goes from the frame to the reference device by the whole millimetres
// of the header, even where its micrometres are more precise: a frame far
// from the origin lands where GDI puts it only by the same ratio.
QPointF PixelsPerMm(const EmfHeader& header) {
    return {Ratio(header.devicePixels.cx, header.deviceMillimeters.cx),
            Ratio(header.devicePixels.cy, header.deviceMillimeters.cy)};
}

// The frame (hundredths of a millimetre) in reference-device pixels; the
// ink bounds when the frame is empty.
QRectF FrameInDevicePixels(const EmfHeader& header, QPointF perMm) {
    const RectL& f = header.frame;
    // At 4 pixels per millimetre, a right edge of 21000 (210 mm) lands at pixel 840.
    QRectF frame(QPointF(f.left * perMm.x() / 100.0, f.top * perMm.y() / 100.0),
                 QPointF(f.right * perMm.x() / 100.0, f.bottom * perMm.y() / 100.0));
    if (frame.width() > 0 && frame.height() > 0)
        return frame;
    const RectL& b = header.bounds;
    // The ink bounds include their last pixel, hence the added one: 0 to 99 is 100 pixels wide.
    // The 1 by 1 fallback keeps the constructor's scale from dividing by zero.
    QRectF bounds(QPointF(b.left, b.top), QPointF(b.right + 1.0, b.bottom + 1.0));
    return bounds.width() > 0 && bounds.height() > 0 ? bounds : QRectF(0, 0, 1, 1);
}

// Logical units per fixed mapping mode, in millimetres (y goes up in all).
double MillimetresPerUnit(gdi::MapMode mapMode) {
    switch (mapMode) {
    case gdi::MapMode::LoMetric:
        return 0.1;
    case gdi::MapMode::HiMetric:
        return 0.01;
    case gdi::MapMode::LoEnglish:
        return 0.254;
    case gdi::MapMode::HiEnglish:
        return 0.0254;
    case gdi::MapMode::Twips:
        return 25.4 / 1440;
    default:
        // Zero tells LogicalToDevice that the mode has no fixed unit.
        return 0;
    }
}

} // namespace

EmfPlayback::EmfPlayback(QPainter& painter, const QRectF& target, const EmfHeader& header,
                         PlaybackReport& report)
    : m_painter(painter), m_header(header), m_report(report), m_pixelsPerMm(PixelsPerMm(header)),
      m_clipBudget(ClipWorkBudget), m_pixelBudget(PixelBudget) {
    // One slot more than the header's count, so that the count itself is still a valid index.
    objects.resize(size_t(header.handleCount) + 1);
    QRectF frame = FrameInDevicePixels(header, m_pixelsPerMm);
    QTransform base = painter.combinedTransform();
    // QTransform products apply from left to right: frame corner to the origin, scale to the
    // target's size, move to the target, then the caller's own transform. That transform is folded
    // in here because the painter's is reset below.
    m_deviceToOutput =
        QTransform::fromTranslate(-frame.left(), -frame.top()) *
        QTransform::fromScale(target.width() / frame.width(), target.height() / frame.height()) *
        QTransform::fromTranslate(target.left(), target.top()) * base;
    m_rasterOps = painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    painter.save(); // restored by the destructor: the caller gets its painter back unchanged
    painter.resetTransform();
    painter.save(); // the clip epoch, renewed whenever the page's clip changes
    ResetPainterState();
}

EmfPlayback::~EmfPlayback() {
    m_painter.restore();
    m_painter.restore();
}

bool EmfPlayback::Play(const EmfRecord& record) {
    // Kept before anything can fail, since Problem takes the offset and type from it while the
    // handler runs.
    m_record = record;
    const RecordHandler* handler = FindRecordHandler(record.type);
    Status status = Ok();
    if (!handler)
        status = MakeError(ErrorKind::Unsupported, "unknown record type", record.offset, record.type);
    else if (!handler->play)
        status = MakeError(ErrorKind::Unsupported, "record type not drawn", record.offset, record.type);
    else if (record.data.size() < handler->minSize)
        status =
            MakeError(ErrorKind::Truncated, "record shorter than its type needs", record.offset, record.type);
    else
        status = handler->play(*this, record);
    if (status)
        return true;
    ParseError error = status.ReleaseError();
    m_report.Add({error.kind, error.what, record.offset, record.type});
    return false;
}

QTransform EmfPlayback::LogicalToDevice() const {
    double sx = 1, sy = 1;
    if (double mm = MillimetresPerUnit(dc.mapMode); mm > 0) {
        sx = m_pixelsPerMm.x() * mm;
        sy = -m_pixelsPerMm.y() * mm;
    } else if (dc.mapMode == gdi::MapMode::Isotropic || dc.mapMode == gdi::MapMode::Anisotropic) {
        sx = dc.viewportExt.width() / dc.windowExt.width();
        sy = dc.viewportExt.height() / dc.windowExt.height();
        if (dc.mapMode == gdi::MapMode::Isotropic) {
            // Both axes take the smaller scale but keep their own direction: scales of 2 and -1
            // become 1 and -1.
            double scale = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(scale, sx);
            sy = std::copysign(scale, sy);
        }
    }
    // The offsets put the window origin on the viewport origin: with scale 2, window origin 10 and
    // viewport origin 5, x = 10 maps to 20 + 5 - 20 = 5.
    QTransform page(sx, 0, 0, sy, dc.viewportOrg.x() - dc.windowOrg.x() * sx,
                    dc.viewportOrg.y() - dc.windowOrg.y() * sy);
    return dc.world * page;
}

const QTransform& EmfPlayback::LogicalToOutput() {
    // The product is cached, so a change to the mapping fields of dc shows here only once
    // m_logicalDirty is set.
    if (m_logicalDirty) {
        m_logicalToOutput = LogicalToDevice() * m_deviceToOutput;
        m_logicalDirty = false;
    }
    return m_logicalToOutput;
}

void EmfPlayback::ClipChanged() {
    // An intersecting clip can only shrink, so the old one is dropped by going back to the state
    // saved in the constructor. That also discards pens, brushes and hints set since, but keeps
    // the caller's own clip, which the new one then narrows.
    m_painter.restore();
    m_painter.save();
    ResetPainterState();
    std::optional<QRegion> clip = dc.clip;
    if (dc.metaRegion)
        clip = clip ? clip->intersected(*dc.metaRegion) : *dc.metaRegion;
    if (clip)
        m_painter.setClipRegion(*clip, Qt::IntersectClip);
}

bool EmfPlayback::SpendClipBudget(int64_t work) {
    // The balance stays negative once overdrawn, so even small requests are refused from then on,
    // and the problem is reported a single time.
    m_clipBudget -= work;
    if (m_clipBudget >= 0)
        return true;
    if (!m_clipBudgetReported)
        Problem(ErrorKind::Unsupported, "clip work limit reached; later clip changes ignored");
    m_clipBudgetReported = true;
    return false;
}

bool EmfPlayback::SpendPixels(int64_t pixels) {
    // A refused request costs nothing: with 1,000,000 pixels left, 2,000,000 are refused but a
    // later 500,000 still pass.
    if (pixels > m_pixelBudget)
        return false;
    m_pixelBudget -= pixels;
    return true;
}

void EmfPlayback::ResetPainterState() {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

void EmfPlayback::Problem(ErrorKind kind, std::string what) {
    m_report.Add({kind, std::move(what), m_record.offset, m_record.type});
}

} // namespace emf
