#pragma once

#include "platform/pool_handoff.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace preview {

// The preview's one way of doing work on a worker thread (the application's
// thread pool) for an object of the interface thread: the page drawn on
// screen (PageDrawing), the page copied as an image and the page pictures of
// the side pane. Each job has a key (a page) and a cancel flag that the work
// reads (the player reads it before each record). One job runs per key:
// asking again for a key whose job runs is refused. A job's result comes back
// on the receiver's thread, queued, unless it was cancelled; cancelling, and
// the end of this object, set the flags of the jobs and wait for none of
// them, so a window that closes lets its workers stop at their next record.
// A job that ends within a short wait can also be handed over at once
// (FinishWithin).
template <typename Result> class WorkerJobs {
public:
    using Work = std::function<Result(const std::atomic<bool>& cancel)>;
    using Done = std::function<void(int key, Result result)>;

    // One job, shared by the worker and the interface thread.
    class Job {
    public:
        // Waits at most `timeout` for the worker; whether it has ended.
        bool WaitEnded(std::chrono::milliseconds timeout) const {
            std::unique_lock lock(m_mutex);
            return m_ended.wait_for(lock, timeout, [this] { return m_result.has_value(); });
        }
        bool Cancelled() const { return m_cancel; }
        // What the work gave, once ended (a default Result before).
        Result Outcome() const {
            std::lock_guard lock(m_mutex);
            return m_result.value_or(Result());
        }

    private:
        friend class WorkerJobs;
        std::atomic<bool> m_cancel{false};
        mutable std::mutex m_mutex;
        mutable std::condition_variable m_ended;
        std::optional<Result> m_result;
    };

    // `receiver` outlives this object; `done` is called on its thread.
    WorkerJobs(QObject* receiver, Done done) : m_done(std::move(done)), m_owner(std::make_shared<Owner>()) {
        m_owner->jobs = this;
        m_owner->receiver = receiver;
    }
    ~WorkerJobs() {
        CancelAll();
        std::lock_guard lock(m_owner->mutex);
        m_owner->jobs = nullptr;
        m_owner->receiver = nullptr;
    }
    WorkerJobs(const WorkerJobs&) = delete;
    WorkerJobs& operator=(const WorkerJobs&) = delete;

    // Starts `work` for `key`; null, doing nothing, while a job for the key
    // runs.
    std::shared_ptr<const Job> Start(int key, Work work) {
        if (Running(key))
            return nullptr;
        auto job = std::make_shared<Job>();
        m_jobs.emplace(key, job);
        platform::HandOverToPool();
        QThreadPool::globalInstance()->start([key, job, owner = m_owner, work = std::move(work)] {
            platform::TakeOverFromPool();
            Result result = work(job->m_cancel);
            {
                std::lock_guard lock(job->m_mutex);
                job->m_result = std::move(result);
                job->m_ended.notify_all();
            }
            std::lock_guard lock(owner->mutex);
            if (job->m_cancel || owner->receiver == nullptr)
                return;
            QMetaObject::invokeMethod(
                owner->receiver,
                [key, job, owner] {
                    // On the receiver's thread, where the end of the jobs happens.
                    if (owner->jobs != nullptr)
                        owner->jobs->Finish(key, job);
                },
                Qt::QueuedConnection);
        });
        return job;
    }
    bool Running(int key) const { return m_jobs.count(key) != 0; }
    int Count() const { return int(m_jobs.size()); }
    // The job running for `key`, or null.
    std::shared_ptr<const Job> Find(int key) const {
        const auto found = m_jobs.find(key);
        return found != m_jobs.end() ? found->second : nullptr;
    }
    void Cancel(int key) {
        const auto found = m_jobs.find(key);
        if (found == m_jobs.end())
            return;
        found->second->m_cancel = true;
        m_jobs.erase(found);
    }
    void CancelAll() {
        for (auto& [key, job] : m_jobs)
            job->m_cancel = true;
        m_jobs.clear();
    }
    // Waits at most `timeout` for the job of `key`; when it ends in time, hands
    // it over now and returns true.
    bool FinishWithin(int key, std::chrono::milliseconds timeout) {
        const auto found = m_jobs.find(key);
        if (found == m_jobs.end() || !found->second->WaitEnded(timeout))
            return false;
        Finish(key, found->second);
        return true;
    }

private:
    // What a worker needs to hand its result over: this object while it is
    // there, under a lock that its end takes.
    struct Owner {
        std::mutex mutex;
        WorkerJobs* jobs = nullptr;
        QObject* receiver = nullptr;
    };

    // A job cancelled (or cancelled and started again), or handed over
    // already, is no longer the key's. The job comes by value: its entry in
    // the map goes here.
    void Finish(int key, std::shared_ptr<Job> job) {
        const auto found = m_jobs.find(key);
        if (found == m_jobs.end() || found->second != job || job->m_cancel)
            return;
        m_jobs.erase(found);
        m_done(key, job->Outcome());
    }

    Done m_done;
    std::map<int, std::shared_ptr<Job>> m_jobs;
    std::shared_ptr<Owner> m_owner;
};

} // namespace preview
