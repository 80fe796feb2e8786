#pragma once

// Reading or drawing the pages of many reports on several threads: each
// report's pages are cut into contiguous slices, the workers take the slices
// in order (each walks its pages in order), and the calling thread hears of
// each report once all its slices are done. The indexer spreads a report over
// the workers (a long report keeps every core busy) and bounds the reports
// begun but not yet handed on, so a slow store holds the readers back; the
// batch render cuts fixed slices, so its output does not depend on the
// number of workers.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace document {

struct PageRange {
    int32_t first = 1;
    int32_t last = 0;
};

struct PageSlice {
    size_t report = 0; // its index in the list of reports
    size_t part = 0;   // its place among the report's slices
    int32_t first = 1;
    int32_t last = 0;
};

struct SliceRule {
    enum class Cut {
        Fixed,  // slices of `pages` pages (the last one fewer)
        Spread, // one slice per worker, none under `pages` pages
    };
    Cut cut = Cut::Fixed;
    int32_t pages = 1;
};

// The slices of each report's range, report by report.
std::vector<PageSlice> CutSlices(const std::vector<PageRange>& reports, SliceRule rule, int workers);
// How many slices each of `reports` reports has.
std::vector<size_t> SlicesPerReport(const std::vector<PageSlice>& slices, size_t reports);

struct SlicePool {
    int workers = 1;
    // The most reports begun and not yet handed to `done`; 0 for no bound.
    size_t maxOpenReports = 0;
    // When set, no new slice is begun; reports done whole are still handed on.
    const std::atomic<bool>* stop = nullptr;
    // Does one slice, on worker number `worker` (from 0); must not throw.
    std::function<void(const PageSlice& slice, int worker)> work;
    // A report whose slices are all done; on the calling thread. What it
    // raises ends the run (the workers finish their slices) and is raised
    // again.
    std::function<void(size_t report)> done;
    // Now and then (every 100 ms) and at the end, on the calling thread.
    std::function<void()> tick;
};

// Runs the slices (as CutSlices made them) of `reports` reports.
void RunSlices(const std::vector<PageSlice>& slices, size_t reports, const SlicePool& pool);

} // namespace document
