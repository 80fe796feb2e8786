#pragma once

// One run of qrptool index: walks the folders, skips the reports whose file
// is unchanged since they were indexed (same path, size, modification time
// and inode), reads the others' pages on several threads and stores each
// report in one transaction, and removes from the index the reports of
// these folders whose file is gone or is no longer a report. A run that is
// stopped leaves every report stored so far; the next run goes on from there.

#include "archive/index_store.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace archive {

struct IndexRunOptions {
    std::vector<std::string> roots;
    int workers = 1;
    // Problems met on the way (a folder or file that cannot be read, a
    // symlink loop, a report the store fails on); the run goes on. On the
    // calling thread.
    std::function<void(const std::string& path, const std::string& message)> problem;
    // Pages read so far of the pages to read; on the calling thread.
    std::function<void(int64_t done, int64_t total)> progress;
};

// A report stored with pages whose text was cut (see MaxPageText).
struct CutTextReport {
    std::string path;
    std::vector<int32_t> pages;
};

struct IndexRunSummary {
    int64_t indexed = 0;   // reports stored this run
    int64_t pages = 0;     // their pages
    int64_t unchanged = 0; // reports skipped as unchanged
    int64_t removed = 0;
    int64_t notReports = 0; // files that are not reports
    int64_t problems = 0;
    std::vector<DamagedReport> damaged;    // reports stored this run with pages lost
    std::vector<CutTextReport> cutText;    // reports stored this run with text left out
    std::vector<std::string> missingRoots; // folders to index that are not there (among the problems)
    bool stopped = false;

    std::string Describe() const;
};

// Raises IndexError when the store cannot list what it holds (before
// anything is read); a report it fails to store or remove is a problem.
IndexRunSummary IndexFolders(IndexStore& store, const IndexRunOptions& options,
                             const std::atomic<bool>& stop);

} // namespace archive
