/*
 * Draws one page at a time on a worker, under a single job key. Start replaces the drawing that is
 * running, and a result that was not cancelled comes back through Delivered to the owner's
 * callback. m_job is set only while a drawing is awaited.
 */
#include "preview/page_drawing.h"

#include "emf/format/metafile.h"
#include "platform/pool_handoff.h"
#include "preview/page_painting.h"

#include <QObject>

using namespace emf;
using namespace platform;

namespace preview {

namespace {
// The single key of an owner's drawing.
constexpr int DrawingKey = 0;
} // namespace

PageDrawing::PageDrawing(QObject* receiver, Finished finished)
    : m_finished(std::move(finished)),
      m_jobs(receiver, [this](int, Drawn drawn) { Delivered(std::move(drawn)); }) {}

void PageDrawing::Start(std::shared_ptr<const TMetafile> page, const PageRaster& raster) {
    Cancel();
    auto work = m_jobs.Start(DrawingKey, [page = std::move(page), raster](const std::atomic<bool>& cancel) {
        Drawn drawn{raster, {}, {}};
        QImage pixels = PageRenderCache::Render(raster, [&](QPainter& painter) {
            drawn.report =
                PaintPreviewPage(painter, raster.look.size, *page, &cancel, raster.look.quarterTurns);
        });
        // A stopped drawing is incomplete, so its pixels are dropped and the image stays null.
        if (!drawn.report.cancelled)
            drawn.pixels = std::move(pixels);
        return drawn;
    });
    m_job = std::make_shared<const Job>(raster, std::move(work));
}

void PageDrawing::Cancel() {
    m_jobs.Cancel(DrawingKey);
    m_job.reset();
}

bool PageDrawing::FinishWithin(std::chrono::milliseconds timeout) {
    return m_jobs.FinishWithin(DrawingKey, timeout);
}

void PageDrawing::Delivered(Drawn drawn) {
    // Cleared before the callback, which may call Start; clearing it afterwards would wipe out the
    // new job.
    m_job.reset();
    m_finished(drawn.raster, std::move(drawn.pixels));
}

} // namespace preview
