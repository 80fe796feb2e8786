/*
 * Cuts page ranges into slices and runs them on worker threads while the calling thread delivers
 * the results. Workers take slices by a shared index; whoever ends a report's last slice queues
 * the report. The calling thread empties that queue, and each report it hands on makes room for
 * another to begin. One mutex and one condition variable serve both sides.
 */
#include "document/slice_pool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace document {

namespace {

constexpr auto TickInterval = std::chrono::milliseconds(100);

class SliceRun {
public:
    SliceRun(const std::vector<PageSlice>& slices, size_t reports, const SlicePool& pool)
        : m_slices(slices), m_pool(pool), m_left(SlicesPerReport(slices, reports)),
          m_threads(std::clamp(pool.workers, 1, std::max(int(slices.size()), 1))) {}

    void Run() {
        std::vector<std::thread> threads;
        for (int worker = 0; worker < m_threads; ++worker)
            threads.emplace_back([this, worker] { Work(worker); });
        std::exception_ptr error;
        try {
            Deliver();
        } catch (...) {
            // Held until the threads are joined: destroying a joinable std::thread would terminate
            // the program.
            error = std::current_exception();
        }
        {
            // Set under the lock, so a worker about to sleep cannot miss the wake-up that follows.
            std::lock_guard lock(m_mutex);
            m_abandoned = true;
        }
        m_changed.notify_all();
        for (auto& thread : threads)
            thread.join();
        if (error)
            std::rethrow_exception(error);
    }

private:
    bool Stopped() const { return m_abandoned || (m_pool.stop && *m_pool.stop); }

    // Whether a worker may take the next slice now (called under the lock).
    bool MayTake() const {
        // True here lets a waiting worker wake and leave its loop.
        if (m_next == m_slices.size() || Stopped())
            return true;
        // Only a report's first slice waits for room. Were later slices held back too, the open
        // reports could never finish and free any.
        bool startsReport = m_slices[m_next].part == 0;
        return !startsReport || m_pool.maxOpenReports == 0 || m_open < m_pool.maxOpenReports;
    }

    void Work(int worker) {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return MayTake(); });
            if (m_next == m_slices.size() || Stopped())
                break;
            const PageSlice& slice = m_slices[m_next++];
            if (slice.part == 0)
                ++m_open;
            lock.unlock();
            m_pool.work(slice, worker);
            lock.lock();
            // Reports become ready in the order they finish, not the order listed. After a stop,
            // one with slices not taken never reaches 0 and is not delivered.
            if (--m_left[slice.report] == 0)
                m_ready.push_back(slice.report);
            m_changed.notify_all();
        }
        ++m_finished;
        m_changed.notify_all();
    }

    void Deliver() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // Setting the stop flag wakes nobody, so the timeout is what gets it noticed.
            m_changed.wait_for(lock, TickInterval,
                               [this] { return !m_ready.empty() || m_finished == m_threads; });
            if (Stopped())
                m_changed.notify_all(); // workers waiting for room see the stop
            while (!m_ready.empty()) {
                size_t report = m_ready.front();
                m_ready.pop_front();
                lock.unlock();
                if (m_pool.done)
                    m_pool.done(report);
                lock.lock();
                // Lowered only after done returns, so a slow done keeps new reports from starting.
                --m_open;
                m_changed.notify_all();
            }
            // Read before tick, so tick runs at least once after the last worker has finished.
            bool finished = m_finished == m_threads;
            lock.unlock();
            if (m_pool.tick)
                m_pool.tick();
            lock.lock();
            if (finished && m_ready.empty())
                return;
        }
    }

    const std::vector<PageSlice>& m_slices;
    const SlicePool& m_pool;

    // Guards the counters, the queue and m_abandoned; m_threads is fixed before any worker starts.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<size_t> m_left; // slices not yet done, per report
    int m_threads;
    size_t m_next = 0;
    size_t m_open = 0; // reports begun and not yet handed on
    int m_finished = 0;
    bool m_abandoned = false;
    std::deque<size_t> m_ready;
};

} // namespace

std::vector<PageSlice> CutSlices(const std::vector<PageRange>& reports, SliceRule rule, int workers) {
    std::vector<PageSlice> slices;
    int32_t size = std::max(rule.pages, 1);
    for (size_t report = 0; report < reports.size(); ++report) {
        int32_t first = reports[report].first, last = reports[report].last;
        // An empty range gets no slices, so done is not called for that report.
        if (last < first)
            continue;
        // Pages 1 to 10 by 4 give 1-4, 5-8 and 9-10.
        if (rule.cut == SliceRule::Cut::Fixed) {
            size_t part = 0;
            for (int32_t at = first; at <= last; at += size)
                slices.push_back({report, part++, at, std::min(last, int32_t(int64_t(at) + size - 1))});
            continue;
        }
        int64_t pages = int64_t(last) - first + 1;
        // Ten pages by 3 ask for 4 slices; three workers cap that at 3, giving 1-3, 4-6 and 7-10.
        // Each slice starts right after the one before, as both ends use the same division.
        int64_t count = std::clamp<int64_t>((pages + size - 1) / size, 1, std::max(workers, 1));
        for (int64_t part = 0; part < count; ++part)
            slices.push_back({report, size_t(part), int32_t(first + pages * part / count),
                              int32_t(first + pages * (part + 1) / count - 1)});
    }
    return slices;
}

// Every slice's report index must be below reports, as it is used unchecked.
std::vector<size_t> SlicesPerReport(const std::vector<PageSlice>& slices, size_t reports) {
    std::vector<size_t> counts(reports);
    for (const PageSlice& slice : slices)
        ++counts[slice.report];
    return counts;
}

void RunSlices(const std::vector<PageSlice>& slices, size_t reports, const SlicePool& pool) {
    SliceRun(slices, reports, pool).Run();
}

} // namespace document
