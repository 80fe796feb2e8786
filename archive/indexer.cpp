/*
 * Compares the files a folder walk finds with the stamps the store holds, and works only on the
 * difference. Run sets the order: the walk, the known reports, the removal of those gone, a probe
 * of each new or changed file, then the reading and storing of those that are reports. The steps
 * share m_summary, which gathers counts and lists on the way and is returned at the end. Reports
 * are stored through a pool of writers when the store opens several, otherwise through the store
 * itself; both ways end in NoteStored or Problem.
 */
#include "archive/indexer.h"

#include "archive/folder_walk.h"
#include "archive/parallel_for.h"
#include "archive/parallel_reading.h"
#include "archive/parallel_storing.h"
#include "archive/report_reader.h"

#include <algorithm>
#include <set>

namespace archive {

namespace {

// Serves a single run: the counts in m_summary are not reset, and the store, the options and the
// stop flag are held by reference, so they must outlive it.
class IndexRun {
public:
    IndexRun(IndexStore& store, const IndexRunOptions& options, const std::atomic<bool>& stop)
        : m_store(store), m_options(options), m_stop(stop) {}

    IndexRunSummary Run() {
        FolderWalk walk = WalkFolders(m_options.roots, m_stop);
        for (const WalkProblem& problem : walk.problems)
            Problem(problem.path, problem.message);
        m_summary.missingRoots = walk.missingRoots;
        std::map<std::string, FileStamp> known = m_store.KnownReports();
        std::vector<FoundFile> changed;
        for (const FoundFile& file : walk.files) {
            auto entry = known.find(file.path);
            // One differing field of the stamp is enough: a file put back with the same size and
            // time but a new inode is read again.
            if (entry != known.end() && entry->second == file.stamp)
                ++m_summary.unchanged;
            else
                changed.push_back(file);
        }
        // A stopped walk may not have reached every file, and the reports it missed would look
        // vanished and be removed.
        if (!m_stop)
            RemoveVanished(walk, known);
        StoreReports(Probe(changed, known));
        m_summary.stopped = m_stop;
        return m_summary;
    }

private:
    void Problem(const std::string& path, const std::string& message) {
        ++m_summary.problems;
        if (m_options.problem)
            m_options.problem(path, message);
    }

    // A report the store fails on is reported; the run goes on with the
    // others (the store's transaction leaves the index as it was).
    template <typename Write> bool Store(const std::string& path, const char* what, Write write) {
        // Only IndexError becomes a problem; any other exception passes through to the caller. The
        // result tells the caller whether it may count the report as stored or removed.
        try {
            write();
            return true;
        } catch (const IndexError& error) {
            Problem(path, std::string(what) + ": " + error.what());
            return false;
        }
    }

    void Remove(const std::string& path) {
        if (Store(path, "not taken out of the index", [&] { m_store.RemoveReport(path); }))
            ++m_summary.removed;
    }

    // Reports of the walked folders that the walk no longer finds (unless
    // their folder could not be read this time).
    void RemoveVanished(const FolderWalk& walk, const std::map<std::string, FileStamp>& known) {
        // Holds every file the walk found, report or not; one that has stopped being a report is
        // left for Probe to remove.
        std::set<std::string> found;
        for (const FoundFile& file : walk.files)
            found.insert(file.path);
        std::vector<std::string> roots;
        // The index keeps absolute paths, so the roots must be absolute too before they are
        // compared.
        for (const std::string& root : m_options.roots)
            roots.push_back(AbsolutePath(root));
        auto under = [](const std::string& path, const std::vector<std::string>& folders) {
            return std::any_of(folders.begin(), folders.end(),
                               [&](const auto& f) { return IsUnder(path, f); });
        };
        // All three conditions must hold. With the root /a and /a/c unreadable, a missing /a/b/x
        // is removed, while /a/c/y and /d/z, which this walk could not have seen, stay.
        for (const auto& [path, stamp] : known)
            if (!found.contains(path) && under(path, roots) && !under(path, walk.unreadFolders))
                Remove(path);
    }

    // The changed files that are reports; the others are counted, and taken
    // out of the index when they were in it.
    std::vector<ReportJob> Probe(const std::vector<FoundFile>& files,
                                 const std::map<std::string, FileStamp>& known) {
        std::vector<ReportProbe> probes(files.size());
        // Each call writes only its own slot of probes, which has its full size beforehand, so the
        // workers need no lock. Counting, reporting and removing wait for the loop below, which
        // goes through the slots in file order.
        ParallelFor(files.size(), m_options.workers, m_stop,
                    [&](size_t i) { probes[i] = ProbeReport(files[i].path); });
        std::vector<ReportJob> jobs;
        // The stop flag is looked at here too, so that slots a stopped probe never filled are not
        // taken for results.
        for (size_t i = 0; i < files.size() && !m_stop; ++i) {
            if (probes[i].kind == ReportProbe::Kind::Report) {
                jobs.push_back({files[i].path, files[i].stamp, probes[i].pageCount});
                continue;
            }
            if (probes[i].kind == ReportProbe::Kind::Unreadable)
                Problem(files[i].path, probes[i].message);
            else
                ++m_summary.notReports;
            // An unreadable file keeps its entry in the index, as it may still be a report; only a
            // file that was read and found to be something else loses it.
            if (probes[i].kind == ReportProbe::Kind::NotReport && known.contains(files[i].path))
                Remove(files[i].path);
        }
        return jobs;
    }

    void StoreReports(const std::vector<ReportJob>& jobs) {
        // The total for progress comes from the page counts the probes found, so it is known
        // before any page is read.
        int64_t total = 0;
        for (const ReportJob& job : jobs)
            total += job.pageCount;
        ReadingCallbacks callbacks;
        std::unique_ptr<StoringPool> writers = Writers(jobs.size());
        if (writers) {
            // The report is moved into the pool here, so its outcome is noted by the callback
            // given to the pool in Writers, not at this point.
            callbacks.read = [&](IndexedReport&& report) { writers->Put(std::move(report)); };
        } else {
            // Here storing happens inside the callback, and a report is counted only once
            // PutReport has returned without an error.
            callbacks.read = [&](IndexedReport&& report) {
                if (Store(
                        report.path, "not indexed", [&] { m_store.PutReport(report); }))
                    NoteStored(report);
            };
        }
        callbacks.failed = [&](const std::string& path, const std::string& message) {
            Problem(path, message);
        };
        callbacks.progress = [&](int64_t done) {
            if (m_options.progress)
                m_options.progress(done, total);
        };
        ReadReports(jobs, m_options.workers, m_stop, callbacks);
        // The pool's callback adds to m_summary, so the pool is finished before Run returns that
        // summary.
        if (writers)
            writers->Finish();
    }

    // A writer for each reading worker when the store takes several at once
    // (each on a connection of its own); nullptr when it takes one.
    std::unique_ptr<StoringPool> Writers(size_t reports) {
        if (reports == 0)
            return nullptr;
        std::vector<std::unique_ptr<IndexStore>> writers;
        try {
            for (int i = 0; i < std::max(m_options.workers, 1); ++i) {
                std::unique_ptr<IndexStore> writer = m_store.OpenWriter();
                // One refusal is enough to give up the pool: writers opened before it are closed
                // as the vector goes, and the reports go through m_store.
                if (!writer)
                    return nullptr;
                writers.push_back(std::move(writer));
            }
        } catch (const IndexError&) {
            // The store's own connection goes on alone; each report it then
            // fails on is a problem of its own.
            return nullptr;
        }
        // The callback gets either an error text or nothing, and keeps the same counts as storing
        // through m_store does. It captures this, so the pool must not outlive the run.
        return std::make_unique<StoringPool>(
            std::move(writers), [this](const IndexedReport& report, const std::optional<std::string>& error) {
                if (error)
                    Problem(report.path, "not indexed: " + *error);
                else
                    NoteStored(report);
            });
    }

    void NoteStored(const IndexedReport& report) {
        ++m_summary.indexed;
        // Counts the pages that were read, so lost pages are not among them.
        m_summary.pages += int64_t(report.pages.size());
        if (!report.lostPages.empty())
            m_summary.damaged.push_back({m_store.Machine(), report.path, report.lostPages});
        NoteCutText(report);
    }

    // A report is listed only when at least one of its pages is marked as cut, with the numbers of
    // just those pages.
    void NoteCutText(const IndexedReport& report) {
        CutTextReport cut{report.path, {}};
        for (const IndexedPage& page : report.pages)
            if (page.textCut)
                cut.pages.push_back(page.number);
        if (!cut.pages.empty())
            m_summary.cutText.push_back(std::move(cut));
    }

    IndexStore& m_store;
    const IndexRunOptions& m_options;
    const std::atomic<bool>& m_stop;
    IndexRunSummary m_summary;
};

// Adds a plain "s", so the noun must form its plural that way: 1 gives "1 report", 0 gives "0
// reports".
std::string Count(int64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace

// Damaged reports and problems are named only when there are some, so a plain run reads "indexed 2
// reports (30 pages), 5 unchanged, 0 removed, 1 other file". Cut texts are not mentioned; a caller
// finds them in cutText.
std::string IndexRunSummary::Describe() const {
    std::string text = "indexed " + Count(indexed, "report") + " (" + Count(pages, "page") + "), " +
                       std::to_string(unchanged) + " unchanged, " + std::to_string(removed) + " removed, " +
                       Count(notReports, "other file");
    if (!damaged.empty())
        text += ", " + Count(int64_t(damaged.size()), "damaged report");
    if (problems > 0)
        text += ", " + Count(problems, "problem");
    return stopped ? text + "; stopped before the end" : text;
}

IndexRunSummary IndexFolders(IndexStore& store, const IndexRunOptions& options,
                             const std::atomic<bool>& stop) {
    return IndexRun(store, options, stop).Run();
}

} // namespace archive
