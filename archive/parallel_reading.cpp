/*
 * Cuts reports into page slices, reads them through a SlicePool and hands each report on as one.
 * The pool's work callback fills the SliceResult that belongs to its slice, and done joins a
 * report's results and calls either read or failed.
 */
#include "archive/parallel_reading.h"

#include "archive/report_reader.h"
#include "document/slice_pool.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace archive {

namespace {

constexpr int32_t MinSlicePages = 8;

struct SliceResult {
    std::vector<IndexedPage> pages;
    std::vector<int32_t> lost;
    std::optional<std::string> failure;
};

// A report's pages as its slices are read, then put together in page order.
IndexedReport Assemble(const ReportJob& job, std::vector<SliceResult>& parts,
                       std::optional<std::string>& failure) {
    // Parts are joined in slice order, so pages stay in page order whichever slice was read first.
    // Of several failures the first in that order is kept.
    IndexedReport report{job.path, job.stamp, job.pageCount, {}, {}};
    for (SliceResult& part : parts) {
        if (part.failure && !failure)
            failure = part.failure;
        std::move(part.pages.begin(), part.pages.end(), std::back_inserter(report.pages));
        report.lostPages.insert(report.lostPages.end(), part.lost.begin(), part.lost.end());
    }
    parts.clear();
    return report;
}

} // namespace

void ReadReports(const std::vector<ReportJob>& jobs, int workers, const std::atomic<bool>& stop,
                 const ReadingCallbacks& callbacks) {
    std::vector<document::PageRange> ranges;
    // A report with no pages still gets the range 1 to 1, so it is not left without anything to
    // read.
    for (const ReportJob& job : jobs)
        ranges.push_back({1, std::max(job.pageCount, 1)});
    std::vector<document::PageSlice> slices =
        document::CutSlices(ranges, {document::SliceRule::Cut::Spread, MinSlicePages}, workers);
    std::vector<std::vector<SliceResult>> results(jobs.size());
    std::vector<size_t> parts = document::SlicesPerReport(slices, jobs.size());
    // Sized before the pool starts: the workers write into these elements at the same time, so the
    // vectors must not grow later.
    for (size_t job = 0; job < jobs.size(); ++job)
        results[job].resize(parts[job]);
    std::atomic<int64_t> pagesDone{0};

    document::SlicePool pool;
    pool.workers = std::max(workers, 1);
    // Bounds the reports held at once: 3 workers allow 8.
    pool.maxOpenReports = size_t(2 * pool.workers + 2);
    pool.stop = &stop;
    pool.work = [&](const document::PageSlice& slice, int) {
        SliceResult& result = results[slice.report][slice.part];
        result.failure =
            ReadPageTexts(jobs[slice.report].path, slice.first, slice.last, result.pages, result.lost);
        pagesDone += slice.last - slice.first + 1;
    };
    pool.done = [&](size_t job) {
        std::optional<std::string> failure;
        IndexedReport report = Assemble(jobs[job], results[job], failure);
        // One failed slice fails the whole report, and the pages its other slices read are
        // dropped.
        if (failure)
            callbacks.failed(report.path, *failure);
        else
            callbacks.read(std::move(report));
    };
    pool.tick = [&] {
        if (callbacks.progress)
            callbacks.progress(pagesDone);
    };
    document::RunSlices(slices, jobs.size(), pool);
}

} // namespace archive
