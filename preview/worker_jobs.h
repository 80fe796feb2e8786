#pragma once

#include "platform/pool_handoff.h"
#include "preview/worker_inbox.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace preview {

// What a job reports on its way when it reports nothing.
struct NoSteps {};

// The preview's one way of doing work on a worker thread (the application's
// thread pool) for an object of the interface thread: the page drawn on
// screen (PageDrawing), the page copied as an image, the page pictures of the
// side pane, the find search, the PDF export and the measuring of the
// document's pages. Each job has a key (a page) and a cancel flag that the
// work reads (the player reads it before each record). One job runs per key:
// asking again for a key whose job runs is refused. A job's result comes back
// on the receiver's thread, queued, unless it was cancelled; cancelling, and
// the end of this object, set the flags of the jobs and wait for none of
// them, so a window that closes lets its workers stop at their next record.
// A job that ends within a short wait can also be handed over at once
// (FinishWithin). A long job may report steps on its way (StartReporting):
// each comes back queued, in order and before the result, while the job is
// the key's and not stopped. Stop asks a job to end early and still takes
// what it gives at its end.
template <typename Result, typename Step = NoSteps> class WorkerJobs {
public:
    using Work = std::function<Result(const std::atomic<bool>& cancel)>;
    using Report = std::function<void(Step step)>;
    using ReportingWork = std::function<Result(const std::atomic<bool>& cancel, const Report& report)>;
    using Done = std::function<void(int key, Result result)>;
    using Stepped = std::function<void(int key, Step step)>;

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
        // Steps reported and not yet taken, oldest first: they cross to the
        // receiver's thread under the job's lock, and each queued call takes
        // one.
        std::deque<Step> m_steps;
    };

    // `done` and `stepped` are called on the thread of `receiver`.
    WorkerJobs(QObject* receiver, Done done, Stepped stepped = {})
        : m_done(std::move(done)), m_stepped(std::move(stepped)), m_owner(std::make_shared<Owner>()),
          m_inbox(std::make_unique<WorkerInbox>()) {
        m_inbox->moveToThread(receiver->thread());
        m_owner->jobs = this;
        m_owner->inbox = m_inbox.get();
    }
    ~WorkerJobs() {
        CancelAll();
        {
            std::lock_guard lock(m_owner->mutex);
            m_owner->jobs = nullptr;
            m_owner->inbox = nullptr;
        }
        m_inbox.reset(); // with the calls not yet run
    }
    WorkerJobs(const WorkerJobs&) = delete;
    WorkerJobs& operator=(const WorkerJobs&) = delete;

    // Starts `work` for `key`; null, doing nothing, while a job for the key
    // runs.
    std::shared_ptr<const Job> Start(int key, Work work) {
        return StartReporting(
            key, [work = std::move(work)](const std::atomic<bool>& cancel,
                                          const Report&) { return work(cancel); });
    }
    // The same for work that reports steps on its way.
    std::shared_ptr<const Job> StartReporting(int key, ReportingWork work) {
        if (Running(key))
            return nullptr;
        auto job = std::make_shared<Job>();
        m_jobs.emplace(key, job);
        // Made whole before the hand-over, so that the pool moves it only.
        std::function<void()> run = [key, job, owner = m_owner, work = std::move(work)] {
            platform::TakeOverFromPool();
            const Report report = [key, job, owner](Step step) {
                {
                    std::lock_guard lock(job->m_mutex);
                    job->m_steps.push_back(std::move(step));
                }
                Post(owner, [key, job, owner] {
                    if (owner->jobs != nullptr)
                        owner->jobs->Deliver(key, job);
                });
            };
            Result result = work(job->m_cancel, report);
            {
                std::lock_guard lock(job->m_mutex);
                job->m_result = std::move(result);
                job->m_ended.notify_all();
            }
            Post(owner, [key, job, owner] {
                if (owner->jobs != nullptr)
                    owner->jobs->Finish(key, job);
            });
        };
        platform::HandOverToPool();
        QThreadPool::globalInstance()->start(std::move(run));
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
    // Sets the cancel flag of the job of `key` and takes no more of its steps
    // (those on their way included); the job stays the key's, and what it
    // gives when it ends still comes back.
    void Stop(int key) {
        const auto found = m_jobs.find(key);
        if (found != m_jobs.end())
            found->second->m_cancel = true;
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
        WorkerInbox* inbox = nullptr;
    };

    // Queues `call` to the receiver's thread, where the end of the jobs
    // happens, while this object is there.
    static void Post(const std::shared_ptr<Owner>& owner, std::function<void()> call) {
        std::lock_guard lock(owner->mutex);
        if (owner->inbox != nullptr)
            WorkerInbox::Post(*owner->inbox, std::move(call));
    }

    // A job cancelled (or cancelled and started again), or handed over
    // already, is no longer the key's.
    bool Owns(int key, const std::shared_ptr<Job>& job) const {
        const auto found = m_jobs.find(key);
        return found != m_jobs.end() && found->second == job;
    }
    // Takes the job's oldest step, and hands it over while the job is the
    // key's and not stopped.
    void Deliver(int key, const std::shared_ptr<Job>& job) {
        std::optional<Step> step;
        {
            std::lock_guard lock(job->m_mutex);
            if (job->m_steps.empty())
                return;
            step = std::move(job->m_steps.front());
            job->m_steps.pop_front();
        }
        if (Owns(key, job) && !job->m_cancel && m_stepped)
            m_stepped(key, std::move(*step));
    }
    // The job comes by value: its entry in the map goes here.
    void Finish(int key, std::shared_ptr<Job> job) {
        if (!Owns(key, job))
            return;
        m_jobs.erase(key);
        m_done(key, job->Outcome());
    }

    Done m_done;
    Stepped m_stepped;
    std::map<int, std::shared_ptr<Job>> m_jobs;
    std::shared_ptr<Owner> m_owner;
    std::unique_ptr<WorkerInbox> m_inbox;
};

} // namespace preview
