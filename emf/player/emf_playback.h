#pragma once

#include "emf/format/emf_header.h"
#include "emf/format/emf_record_walker.h"
#include "emf/player/dc_state.h"
#include "emf/player/emf_player.h"
#include "emf/player/page_bitmap_cache.h"

#include <QTransform>

#include <variant>
#include <vector>

class QPainter;

namespace emf {

using GdiObject = std::variant<std::monostate, LogicalPen, LogicalBrush, LogicalFont>;

// The playback of one page: the painter, the device context with its saved
// copies, the object table and the report. Handlers change `dc` and draw
// through the helpers here; the transforms from logical units to the painter's
// device are derived from `dc` when asked for.
class EmfPlayback {
public:
    static constexpr size_t MaxSavedStates = 1024;

    EmfPlayback(QPainter& painter, const QRectF& target, const EmfHeader& header, PlaybackReport& report);
    ~EmfPlayback();
    EmfPlayback(const EmfPlayback&) = delete;
    EmfPlayback& operator=(const EmfPlayback&) = delete;

    // Plays one sliced record; false when it was skipped.
    bool Play(const EmfRecord& record);

    QPainter& Painter() { return m_painter; }
    const EmfHeader& Header() const { return m_header; }

    DcState dc;
    std::vector<DcState> saved;
    std::vector<GdiObject> objects; // index 0 stays empty (it names the metafile)

    // Logical units to the painter's device pixels: world, then the
    // window/viewport mapping, then the frame onto the target.
    const QTransform& LogicalToOutput();
    // Reference-device pixels to the painter's device pixels.
    const QTransform& DeviceToOutput() const { return m_deviceToOutput; }
    // Logical units to reference-device pixels (world and page transforms).
    QTransform LogicalToDevice() const;
    // Call after any change of the mapping or world transform.
    void MappingChanged() { m_logicalDirty = true; }
    // Reference-device pixels per millimetre, from the header.
    QPointF DevicePixelsPerMm() const { return m_pixelsPerMm; }

    // Hands the clip of `dc` to the painter; call after changing it. Clip work
    // is bounded: past a budget further clip changes are ignored and reported.
    void ClipChanged();
    bool SpendClipBudget(int64_t work);
    // Bitmap pixels decoded so far are bounded per page; false when `pixels`
    // more would pass the budget. Bitmaps found in the page's cache are not
    // decoded again and cost nothing.
    bool SpendPixels(int64_t pixels);
    PageBitmapCache& Bitmaps() { return m_bitmaps; }

    // Restores the painter between operations that change its state.
    void ResetPainterState();
    // Whether the painter's device does raster operations (QImage, screen).
    bool RasterDevice() const { return m_rasterOps; }

    // Adds a problem against the record being played (does not skip it).
    void Problem(platform::ErrorKind kind, std::string what);

    // The caller's options (the text-run observer); never null.
    const PlaybackOptions& Options() const { return *m_options; }
    void SetOptions(const PlaybackOptions* options) { m_options = options ? options : &s_noOptions; }

private:
    QPainter& m_painter;
    EmfHeader m_header;
    PlaybackReport& m_report;
    EmfRecord m_record;
    QTransform m_deviceToOutput;
    QTransform m_logicalToOutput;
    bool m_logicalDirty = true;
    QPointF m_pixelsPerMm;
    bool m_rasterOps = false;
    int64_t m_clipBudget;
    bool m_clipBudgetReported = false;
    int64_t m_pixelBudget;
    PageBitmapCache m_bitmaps;
    static inline const PlaybackOptions s_noOptions{};
    const PlaybackOptions* m_options = &s_noOptions;
};

} // namespace emf
