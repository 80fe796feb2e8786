/*
 * Runs keyed work on the global thread pool and brings each picture back to the receiver's thread.
 * Start records the job and queues the work; the worker posts the result, and Finished passes it
 * to m_done if the job is still current. m_jobs has no lock, so Start and CancelAll belong on the
 * receiver's thread.
 */
#include "preview/worker_jobs.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

namespace preview {

WorkerJobs::WorkerJobs(QObject* receiver, Done done)
    : m_done(std::move(done)), m_owner(std::make_shared<Owner>()) {
    m_owner->jobs = this;
    m_owner->receiver = receiver;
}

WorkerJobs::~WorkerJobs() {
    CancelAll();
    // Waits for a worker that is just posting; later ones find no receiver and give up.
    std::lock_guard lock(m_owner->mutex);
    m_owner->jobs = nullptr;
    m_owner->receiver = nullptr;
}

bool WorkerJobs::Start(int key, Work work) {
    if (Running(key))
        return false;
    auto job = std::make_shared<Job>();
    m_jobs.emplace(key, job);
    QThreadPool::globalInstance()->start([key, job, owner = m_owner, work = std::move(work)] {
        QImage picture = work(job->cancel);
        // Held across the check and the post, so the receiver cannot be cleared in between.
        std::lock_guard lock(owner->mutex);
        if (job->cancel || owner->receiver == nullptr)
            return;
        QMetaObject::invokeMethod(
            owner->receiver,
            [key, job, owner, picture = std::move(picture)]() mutable {
                // On the receiver's thread, where the end of the jobs happens.
                if (owner->jobs != nullptr)
                    owner->jobs->Finished(key, job, std::move(picture));
            },
            Qt::QueuedConnection);
    });
    return true;
}

void WorkerJobs::CancelAll() {
    for (auto& [key, job] : m_jobs)
        job->cancel = true;
    m_jobs.clear();
}

// A job cancelled (or cancelled and started again) before its picture came
// is no longer the key's.
void WorkerJobs::Finished(int key, const std::shared_ptr<Job>& job, QImage picture) {
    const auto found = m_jobs.find(key);
    if (found == m_jobs.end() || found->second != job || job->cancel)
        return;
    // Erased before the callback, which may therefore start the same key again.
    m_jobs.erase(found);
    m_done(key, std::move(picture));
}

} // namespace preview
