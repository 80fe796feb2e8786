#pragma once

// Reading the pages of many reports on several threads while the calling
// thread stores them, in the document layer's slice pool
// (document/slice_pool.h). Each report is cut into contiguous slices (one per
// worker at most, none under a few pages), so that one long report keeps
// every core busy and each slice walks its pages in order; a report is handed
// on only when all its slices are read. At most a few reports wait to be
// stored at a time, so a slow store holds the readers back instead of
// filling the memory.

#include "archive/index_store.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace archive {

struct ReportJob {
    std::string path;
    FileStamp stamp;
    int32_t pageCount = 0;
};

struct ReadingCallbacks {
    // A report read whole (lost pages listed); on the calling thread. What it
    // raises stops the reading and is raised again.
    std::function<void(IndexedReport&&)> read;
    // A report that could not be opened any more; on the calling thread.
    std::function<void(const std::string& path, const std::string& message)> failed;
    // Pages read so far; on the calling thread, now and then.
    std::function<void(int64_t pagesDone)> progress;
};

// Reads jobs on `workers` threads. When stop is set, no new slice is begun;
// the reports already read whole are still handed on.
void ReadReports(const std::vector<ReportJob>& jobs, int workers, const std::atomic<bool>& stop,
                 const ReadingCallbacks& callbacks);

} // namespace archive
