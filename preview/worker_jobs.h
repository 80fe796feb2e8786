#pragma once

#include <QImage>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class QObject;

namespace preview {

// The preview's one way of doing work on a worker thread (the application's
// thread pool) for an object of the interface thread: pictures of pages for
// the clipboard and the thumbnails. Each job has a key (a page) and a cancel
// flag that the work reads (the player reads it before each record). One job
// runs per key: asking again for a key whose job runs is refused. A job's
// picture comes back on the receiver's thread, queued, unless it was
// cancelled; cancelling, and the end of this object, set the flags of every
// job running and wait for none of them, so a window that closes lets its
// workers stop at their next record.
class WorkerJobs {
public:
    using Work = std::function<QImage(const std::atomic<bool>& cancel)>;
    using Done = std::function<void(int key, QImage picture)>;

    // `receiver` outlives this object; `done` is called on its thread.
    WorkerJobs(QObject* receiver, Done done);
    ~WorkerJobs();
    WorkerJobs(const WorkerJobs&) = delete;
    WorkerJobs& operator=(const WorkerJobs&) = delete;

    // Starts `work` for `key`; false, doing nothing, while a job for the key
    // runs.
    bool Start(int key, Work work);
    bool Running(int key) const { return m_jobs.count(key) != 0; }
    int Count() const { return int(m_jobs.size()); }
    void CancelAll();

private:
    struct Job {
        std::atomic<bool> cancel{false};
    };
    void Finished(int key, const std::shared_ptr<Job>& job, QImage picture);

    // What a worker needs to hand its picture over: this object while it is
    // there, under a lock that its end takes.
    struct Owner {
        std::mutex mutex;
        WorkerJobs* jobs = nullptr;
        QObject* receiver = nullptr;
    };

    Done m_done;
    std::map<int, std::shared_ptr<Job>> m_jobs;
    std::shared_ptr<Owner> m_owner;
};

} // namespace preview
