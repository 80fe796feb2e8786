#include "preview/page_drawing.h"

#include "emf/format/metafile.h"
#include "platform/pool_handoff.h"
#include "preview/page_painting.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

using namespace emf;
using namespace platform;

namespace preview {

bool PageDrawing::Job::WaitEnded(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_ended.wait_for(lock, timeout, [this] { return m_done; });
}

PlaybackReport PageDrawing::Job::Report() const {
    std::lock_guard lock(m_mutex);
    return m_report;
}

// On the worker. The result goes to the owner's thread while somebody still
// wants it; the owner lets go under the same lock, so it is alive here.
void PageDrawing::Job::Run(const TMetafile& page) {
    PlaybackReport report;
    QImage pixels = PageRenderCache::Render(m_raster, [&](QPainter& painter) {
        report = PaintPreviewPage(painter, m_raster.look.size, page, &m_cancel);
    });
    std::lock_guard lock(m_mutex);
    m_done = true;
    m_report = report;
    if (!report.cancelled)
        m_pixels = std::move(pixels);
    m_ended.notify_all();
    if (m_owner != nullptr && !report.cancelled) {
        PageDrawing* owner = m_owner;
        QMetaObject::invokeMethod(
            owner->m_receiver,
            [owner, job = shared_from_this()] {
                // The owner let go of this job (and may be gone) unless it is
                // still the one running.
                if (job->m_owner == owner)
                    owner->Deliver(job);
            },
            Qt::QueuedConnection);
    }
}

PageDrawing::PageDrawing(QObject* receiver, Finished finished)
    : m_receiver(receiver), m_finished(std::move(finished)) {}

PageDrawing::~PageDrawing() {
    Cancel();
}

void PageDrawing::Start(std::shared_ptr<const TMetafile> page, const PageRaster& raster) {
    Cancel();
    auto job = std::make_shared<Job>(raster);
    job->m_owner = this;
    m_job = job;
    HandOverToPool();
    QThreadPool::globalInstance()->start([job, page = std::move(page)] {
        TakeOverFromPool();
        job->Run(*page);
    });
}

void PageDrawing::Cancel() {
    if (m_job == nullptr)
        return;
    m_job->m_cancel = true;
    Release();
}

bool PageDrawing::FinishWithin(std::chrono::milliseconds timeout) {
    if (m_job == nullptr || !m_job->WaitEnded(timeout))
        return false;
    Deliver(m_job);
    return true;
}

void PageDrawing::Deliver(std::shared_ptr<Job> job) {
    QImage pixels;
    {
        std::lock_guard lock(job->m_mutex);
        pixels = std::move(job->m_pixels);
    }
    Release();
    m_finished(job->Raster(), std::move(pixels));
}

// Forgets the job running; a result of it on its way is dropped.
void PageDrawing::Release() {
    {
        std::lock_guard lock(m_job->m_mutex);
        m_job->m_owner = nullptr;
    }
    m_job.reset();
}

} // namespace preview
