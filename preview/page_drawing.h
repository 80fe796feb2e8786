#pragma once

#include "emf/player/emf_player.h"
#include "preview/page_render_cache.h"

#include <QImage>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QObject;
namespace emf {
class TMetafile;
}

namespace preview {

// Draws a preview page on a worker thread (the application's thread pool), so
// that no page, however heavy, holds up the interface. One drawing runs per
// owner: starting another or cancelling sets the running one's cancel flag,
// which the player reads before each record, and forgets it at once; the
// worker then ends on its own. The worker shares the page's metafile and owns
// the pixels it draws, so nothing it reads goes away under it.
//
// A drawing that ends uncancelled is handed to the owner's callback on the
// receiver's thread (queued), unless another has been started since.
class PageDrawing {
public:
    // One drawing, shared by the worker and the interface thread.
    class Job : public std::enable_shared_from_this<Job> {
    public:
        explicit Job(const PageRaster& raster) : m_raster(raster) {}
        const PageRaster& Raster() const { return m_raster; }
        // Waits at most `timeout` for the worker; whether it has ended.
        bool WaitEnded(std::chrono::milliseconds timeout) const;
        // What the player reported, once ended: `cancelled` when the flag
        // stopped it.
        emf::PlaybackReport Report() const;

    private:
        friend class PageDrawing;
        void Run(const emf::TMetafile& page);

        const PageRaster m_raster;
        std::atomic<bool> m_cancel{false};
        mutable std::mutex m_mutex;
        mutable std::condition_variable m_ended;
        bool m_done = false;
        QImage m_pixels;
        emf::PlaybackReport m_report;
        PageDrawing* m_owner = nullptr; // cleared once nobody wants the result
    };

    using Finished = std::function<void(const PageRaster&, QImage)>;

    // `receiver` outlives this object; `finished` is called on its thread.
    PageDrawing(QObject* receiver, Finished finished);
    ~PageDrawing();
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
    void Deliver(std::shared_ptr<Job> job);
    void Release();

    QObject* m_receiver;
    Finished m_finished;
    std::shared_ptr<Job> m_job;
};

} // namespace preview
