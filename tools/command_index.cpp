// qrptool index [--db DB] [-j N] PATH...: brings the archive index up to date
// with the reports under the folders given; with --watch it stays, and does
// so again after each burst of changes under them (the folders chosen in the
// viewer when none is named), holding the index only while it indexes;
// qrptool index --stats [--db DB] describes the index. A run waits, saying
// so, while another qrptool index writes the index. Ctrl+C or SIGTERM stops
// the wait, or a run after the report being stored (a second one stops it at
// once; the index stays whole either way).

#include "archive/chosen_folders.h"
#include "archive/folder_watch.h"
#include "archive/index_store.h"
#include "archive/indexer.h"
#include "archive/open_store.h"
#include "archive/report_reader.h"
#include "tools/page_ranges.h"
#include "tools/page_render.h"
#include "tools/progress_bar.h"
#include "tools/report_files.h"
#include "tools/shown_text.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

using namespace archive;

namespace qrptool {

namespace {

// Set from the signal handler and read by the running IndexFolders, hence atomic. Nothing sets it
// back to false, so a second run in the same process would start out stopped.
std::atomic<bool> StopRequested{false};

constexpr int QuietMs = 1000; // changes this close together make one run

void RequestStop(int) {
    StopRequested = true;
}

void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = RequestStop;
    action.sa_flags = SA_RESETHAND; // the second signal ends the process
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Without -j there is one worker per core, and at least one because hardware_concurrency may
// return 0. An empty result means the value given was refused.
std::optional<int> ParseWorkers(const ToolArgs& tool) {
    auto value = tool.Option("-j");
    if (!value)
        return int(std::max(1u, std::thread::hardware_concurrency()));
    try {
        size_t used = 0;
        int workers = std::stoi(*value, &used);
        // stoi stops at the first character it can't use, so "8x" yields 8 with used 1 against a
        // size of 2 and is refused. Text with no number, or one too big for int, throws and ends
        // at the same refusal.
        if (used == value->size() && workers >= 1 && workers <= 256)
            return workers;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::string ShownPath(const std::string& machine, const std::string& path) {
    return machine == MachineName() ? path : machine + ":" + path;
}

// 1536 bytes give "1.5 KiB"; from 1048576 bytes on the unit is MiB, starting at "1.0 MiB".
std::string Size(int64_t bytes) {
    char text[32];
    if (bytes < 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f KiB", double(bytes) / 1024);
    else
        std::snprintf(text, sizeof text, "%.1f MiB", double(bytes) / (1024 * 1024));
    return text;
}

int ShowStats(IndexStore& store) {
    IndexStats stats = store.Stats();
    std::cout << "index: " << ShownText(store.Name()) << "\nreports: " << stats.reports
              << "\npages: " << stats.pages << "\nwords: " << stats.words
              << "\nsize on disk: " << Size(stats.bytesOnDisk);
    if (stats.pages > 0)
        std::cout << " (" << stats.bytesOnDisk / stats.pages << " bytes per page)";
    std::cout << "\nlast run: " << (stats.lastRun.empty() ? "never" : ShownText(stats.lastRun)) << "\n";
    if (!stats.damaged.empty())
        std::cout << "damaged reports: " << stats.damaged.size() << "\n";
    for (const DamagedReport& report : stats.damaged)
        std::cout << "  " << ShownText(ShownPath(report.machine, report.path))
                  << ": pages lost: " << PageRangesText(report.lostPages) << "\n";
    return ExitOk;
}

int IndexRun(IndexStore& store, const std::vector<std::string>& roots, int workers) {
    GuiApplicationScope gui; // page text is measured with the fonts a page names
    std::unique_ptr<ProgressBar> bar;
    IndexRunOptions options;
    options.roots = roots;
    options.workers = workers;
    options.problem = [&](const std::string& path, const std::string& message) {
        bar.reset();
        Fail(path, message);
    };
    options.progress = [&](int64_t done, int64_t total) {
        if (!bar)
            bar = std::make_unique<ProgressBar>(total);
        bar->Show(done);
    };
    IndexRunSummary summary = IndexFolders(store, options, StopRequested);
    bar.reset();
    for (const DamagedReport& report : summary.damaged)
        Fail(report.path,
             "pages lost: " + PageRangesText(report.lostPages) + " (the other pages are indexed)");
    for (const CutTextReport& report : summary.cutText)
        Fail(report.path, "text past the first " + std::to_string(MaxPageText / 1024) +
                              " KiB of a page is not indexed (pages " + PageRangesText(report.pages) + ")");
    try {
        store.RecordRun(summary.Describe());
    } catch (const IndexError& error) {
        Complain(error.what(), ExitFailure);
        ++summary.problems;
    }
    std::cout << summary.Describe() << "\n";
    return summary.problems > 0 || summary.stopped ? ExitFailure : ExitOk;
}

// Opens the index to write it, waiting while another run writes it.
std::unique_ptr<IndexStore> OpenForWriting(const std::string& db) {
    WriteWait wait;
    wait.stop = &StopRequested;
    wait.waiting = [](const std::string& index) {
        std::cerr << "qrptool: waiting for another qrptool index to finish with " << ShownText(index)
                  << std::endl;
    };
    return OpenIndexStore(db, true, wait);
}

// Indexes, then again after each burst of changes, until stopped. A watch is
// made before each run, so what changes during a run makes the next one; the
// index is open only during a run, so that other runs may write it between.
// A run after the first that cannot open the index says so and the watch
// goes on; one stopped while it waits for another run ends the watch.
// Without named folders the chosen ones are watched, and read again when
// their list changes.
int WatchRun(const std::string& db, const std::vector<std::string>& named, int workers) {
    GuiApplicationScope gui;
    for (bool first = true; !StopRequested; first = false) {
        const std::vector<std::string> roots = named.empty() ? ChosenFolders() : named;
        FolderWatch watch(roots,
                          [](const std::string& path, const std::string& message) { Fail(path, message); });
        if (named.empty())
            watch.WatchFile(ChosenFoldersFile());
        if (roots.empty())
            std::cout << "no folders to index yet (" << ChosenFoldersFile() << " lists none)" << std::endl;
        else {
            try {
                IndexRun(*OpenForWriting(db), roots, workers);
            } catch (const IndexError& error) {
                if (StopRequested)
                    break; // stopped while waiting for another run
                if (first)
                    throw;
                Complain(error.what(), ExitFailure);
            }
        }
        std::cout.flush();
        if (!watch.WaitForChanges(QuietMs, StopRequested))
            break;
    }
    return ExitOk;
}

} // namespace

int RunIndex(const ToolArgs& tool) {
    const bool stats = tool.Option("--stats").has_value(), watch = tool.Option("--watch").has_value();
    if (stats && (watch || !tool.args.empty()))
        return UsageError("index --stats takes no folders and no --watch");
    if (!stats && !watch && tool.args.empty())
        return UsageError("index needs a folder or file to index");
    auto workers = ParseWorkers(tool);
    if (!workers)
        return UsageError("-j takes a number of workers from 1 to 256");
    std::string db = tool.Option("--db").value_or("");
    try {
        if (stats)
            return ShowStats(*OpenIndexStore(db, false));
        CatchStopSignals();
        return watch ? WatchRun(db, tool.args, *workers) : IndexRun(*OpenForWriting(db), tool.args, *workers);
    } catch (const IndexError& error) {
        return Complain(error.what(), ExitFailure);
    }
}

} // namespace qrptool
