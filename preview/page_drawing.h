#pragma once

#include "emf/player/emf_player.h"
#include "preview/page_render_cache.h"
#include "preview/worker_jobs.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <memory>

class QObject;
namespace emf {
class TMetafile;
}

namespace preview {

// Draws a preview page on a worker thread (through WorkerJobs), so that no
// page, however heavy, holds up the interface. One drawing runs per owner:
// starting another or cancelling sets the running one's cancel flag, which
// the player reads before each record, and forgets it at once; the worker
// then ends on its own. The worker shares the page's metafile and owns the
// pixels it draws, so nothing it reads goes away under it.
//
// A drawing that ends uncancelled is handed to the owner's callback on the
// receiver's thread (queued), unless another has been started since.
class PageDrawing {
public:
    // What a drawing gives: the pixels of its raster (none when cancelled)
    // and what the player reported.
    struct Drawn {
        PageRaster raster;
        QImage pixels;
        emf::PlaybackReport report;
    };

    // One drawing: the raster it draws and its job on the worker.
    class Job {
    public:
        Job(const PageRaster& raster, std::shared_ptr<const WorkerJobs<Drawn>::Job> work)
            : m_raster(raster), m_work(std::move(work)) {}
        const PageRaster& Raster() const { return m_raster; }
        // Waits at most `timeout` for the worker; whether it has ended.
        bool WaitEnded(std::chrono::milliseconds timeout) const { return m_work->WaitEnded(timeout); }
        // What the player reported, once ended: `cancelled` when the flag
        // stopped it.
        emf::PlaybackReport Report() const { return m_work->Outcome().report; }

    private:
        const PageRaster m_raster;
        std::shared_ptr<const WorkerJobs<Drawn>::Job> m_work;
    };

    using Finished = std::function<void(const PageRaster&, QImage)>;

    // `receiver` outlives this object; `finished` is called on its thread.
    PageDrawing(QObject* receiver, Finished finished);
    PageDrawing(const PageDrawing&) = delete;
    PageDrawing& operator=(const PageDrawing&) = delete;

    // Starts drawing `raster` of `page`, cancelling the drawing running.
    void Start(std::shared_ptr<const emf::TMetafile> page, const PageRaster& raster);
    // Cancels the drawing running, without waiting for its worker.
    void Cancel();
    // Waits at most `timeout` for the drawing running; when it ends in time,
    // hands it to the callback now and returns true.
    bool FinishWithin(std::chrono::milliseconds timeout);
    // The drawing running, or null.
    std::shared_ptr<const Job> Running() const { return m_job; }

private:
    void Delivered(Drawn drawn);

    Finished m_finished;
    std::shared_ptr<const Job> m_job;
    WorkerJobs<Drawn> m_jobs; // last: its end cancels the drawing running
};

} // namespace preview
