#include "archive/parallel_reading.h"

#include "archive/report_reader.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace archive {

namespace {

constexpr int32_t MinSlicePages = 8;
constexpr auto ProgressInterval = std::chrono::milliseconds(100);

struct Slice {
    size_t job;
    size_t part;
    int32_t first;
    int32_t last;
};

struct SliceResult {
    std::vector<IndexedPage> pages;
    std::vector<int32_t> lost;
    std::optional<std::string> failure;
};

struct Assembly {
    std::vector<SliceResult> parts;
    size_t partsLeft = 0;
};

std::vector<Slice> CutSlices(const std::vector<ReportJob>& jobs, int workers,
                             std::vector<Assembly>& assemblies) {
    std::vector<Slice> slices;
    for (size_t job = 0; job < jobs.size(); ++job) {
        int32_t pages = std::max(jobs[job].pageCount, 1);
        int32_t count = std::clamp((pages + MinSlicePages - 1) / MinSlicePages, 1, std::max(workers, 1));
        for (int32_t part = 0; part < count; ++part)
            slices.push_back({job, size_t(part), int32_t(int64_t(pages) * part / count) + 1,
                              int32_t(int64_t(pages) * (part + 1) / count)});
        assemblies[job].parts.resize(size_t(count));
        assemblies[job].partsLeft = size_t(count);
    }
    return slices;
}

class ReadingPool {
public:
    ReadingPool(const std::vector<ReportJob>& jobs, int workers, const std::atomic<bool>& stop)
        : m_jobs(jobs), m_assemblies(jobs.size()), m_slices(CutSlices(jobs, workers, m_assemblies)),
          m_workers(std::max(workers, 1)), m_maxWaiting(size_t(2 * m_workers + 2)), m_stop(stop) {}

    void Run(const ReadingCallbacks& callbacks) {
        std::vector<std::thread> threads;
        for (int i = 0; i < m_workers; ++i)
            threads.emplace_back([this] { Work(); });
        std::exception_ptr error;
        try {
            Deliver(callbacks);
        } catch (...) {
            error = std::current_exception();
        }
        {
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
    // Whether a worker may take the next slice now (called under the lock).
    bool MayTake() const {
        if (m_nextSlice == m_slices.size() || m_stop || m_abandoned)
            return true;
        bool startsReport = m_slices[m_nextSlice].part == 0;
        return !startsReport || m_waiting < m_maxWaiting;
    }

    void Work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return MayTake(); });
            if (m_nextSlice == m_slices.size() || m_stop || m_abandoned)
                break;
            Slice slice = m_slices[m_nextSlice++];
            if (slice.part == 0)
                ++m_waiting;
            lock.unlock();
            SliceResult result;
            result.failure =
                ReadPageTexts(m_jobs[slice.job].path, slice.first, slice.last, result.pages, result.lost);
            m_pagesDone += slice.last - slice.first + 1;
            lock.lock();
            Assembly& assembly = m_assemblies[slice.job];
            assembly.parts[slice.part] = std::move(result);
            if (--assembly.partsLeft == 0)
                m_ready.push_back(slice.job);
            m_changed.notify_all();
        }
        ++m_finished;
        m_changed.notify_all();
    }

    IndexedReport Assemble(size_t job, std::optional<std::string>& failure) {
        const ReportJob& source = m_jobs[job];
        IndexedReport report{source.path, source.stamp, source.pageCount, {}, {}};
        for (SliceResult& part : m_assemblies[job].parts) {
            if (part.failure && !failure)
                failure = part.failure;
            std::move(part.pages.begin(), part.pages.end(), std::back_inserter(report.pages));
            report.lostPages.insert(report.lostPages.end(), part.lost.begin(), part.lost.end());
        }
        m_assemblies[job].parts.clear();
        return report;
    }

    void Deliver(const ReadingCallbacks& callbacks) {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait_for(lock, ProgressInterval,
                               [this] { return !m_ready.empty() || m_finished == m_workers; });
            if (m_stop)
                m_changed.notify_all(); // workers waiting for room see the stop
            while (!m_ready.empty()) {
                size_t job = m_ready.front();
                m_ready.pop_front();
                std::optional<std::string> failure;
                IndexedReport report = Assemble(job, failure);
                lock.unlock();
                if (failure)
                    callbacks.failed(report.path, *failure);
                else
                    callbacks.read(std::move(report));
                lock.lock();
                --m_waiting;
                m_changed.notify_all();
            }
            if (callbacks.progress)
                callbacks.progress(m_pagesDone);
            if (m_finished == m_workers && m_ready.empty())
                return;
        }
    }

    const std::vector<ReportJob>& m_jobs;
    std::vector<Assembly> m_assemblies;
    std::vector<Slice> m_slices;
    int m_workers;
    size_t m_maxWaiting;
    const std::atomic<bool>& m_stop;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_nextSlice = 0;
    size_t m_waiting = 0; // reports begun and not yet handed on
    int m_finished = 0;
    bool m_abandoned = false;
    std::deque<size_t> m_ready;
    std::atomic<int64_t> m_pagesDone{0};
};

} // namespace

void ReadReports(const std::vector<ReportJob>& jobs, int workers, const std::atomic<bool>& stop,
                 const ReadingCallbacks& callbacks) {
    ReadingPool(jobs, workers, stop).Run(callbacks);
}

void ParallelFor(size_t count, int workers, const std::atomic<bool>& stop,
                 const std::function<void(size_t)>& task) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t index = next++; index < count && !stop; index = next++)
            task(index);
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < std::min<int64_t>(workers, int64_t(count)); ++i)
        threads.emplace_back(work);
    work();
    for (auto& thread : threads)
        thread.join();
}

} // namespace archive
