/*
 * Turns report files into PDFs or PNG pages on a pool of threads. RenderSinglePdf and RenderBatch
 * have PrepareJob open a file for its page range; RenderReports then lowers the worker count and
 * hands the jobs to ReportRenderer. Its constructor cuts the pages into slices, RunTask draws one
 * slice on a worker, and after the pool has run, Finish goes through the jobs to report a failure
 * or join the PDF parts. Workers share the job states, the page count and the part store, while an
 * open source belongs to one worker.
 */
#include "tools/batch_render.h"

#include "platform/exceptions.h"
#include "platform/replacing_file_stream.h"

#include "document/report_document.h"
#include "document/slice_pool.h"
#include "emf/format/metafile.h"
#include "printer/pdf_book.h"
#include "tools/output_guard.h"
#include "tools/page_render.h"
#include "tools/pdf_merge.h"
#include "tools/pdf_part_store.h"
#include "tools/progress_bar.h"
#include "tools/report_files.h"
#include "tools/standard_output_stream.h"
#include "tools/worker_budget.h"

#include <QIODevice>

#include <atomic>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

using namespace printer;
using namespace document;
using namespace storage;
using namespace emf;
using namespace platform;

namespace qrptool {

namespace {

// Pages per PDF part: fixed, so that the parts, and the file, are the same
// whatever the number of workers; large enough that each part's copy of the
// font subsets stays small beside its pages.
constexpr int32_t PagesPerPart = 32;

// Pages drawn so far of the pages to draw.
struct RenderProgress {
    // Atomic because several workers raise it while the progress tick reads it.
    std::atomic<int64_t> done{0};
    int64_t total = 0;
};

// What the workers produce for one job, and its earliest failure.
struct JobState {
    // Indexed by part number and sized before the workers start, so that storing a part never
    // moves the others.
    std::vector<PdfPartStore::Part> parts;
    std::mutex mutex;
    // INT_MAX stands for no failure: a real part number is below it.
    int failedPart = INT_MAX;
    std::optional<ToolFailure> failure;

    // Only parts after the failed one may be skipped. An earlier part must still run, since it may
    // hold an earlier failure.
    bool FailedBefore(int part) {
        std::lock_guard lock(mutex);
        return failedPart < part;
    }
    // Keeps the failure of the lowest part, not the first in time, so the message does not hang on
    // thread timing: if part 5 fails, then 2, then 7, the one of part 2 stays.
    void Failed(int part, ToolFailure f) {
        std::lock_guard lock(mutex);
        if (part < failedPart) {
            failedPart = part;
            failure = std::move(f);
        }
    }
};

// The source a worker has open: the job's file, reopened per worker because
// a page list reads through one stream position.
struct WorkerSource {
    size_t job = SIZE_MAX;
    std::unique_ptr<ReportDocument> source;
};

class ReportRenderer {
public:
    ReportRenderer(const std::vector<ReportJob>& jobs, const RenderOptions& options)
        : m_jobs(jobs), m_options(options), m_states(jobs.size()), m_sources(size_t(options.jobs)),
          m_parts(options.jobs), m_guard(options.files) {
        std::vector<document::PageRange> ranges;
        for (const ReportJob& job : jobs) {
            ranges.push_back({job.first, job.last});
            m_progress.total += job.last - job.first + 1;
        }
        // A PNG is a file by itself, so workers can share out single pages; PDF pages are drawn a
        // part at a time.
        int32_t step = options.format == RenderFormat::Pdf ? PagesPerPart : 1;
        m_slices = document::CutSlices(ranges, {document::SliceRule::Cut::Fixed, step}, options.jobs);
        std::vector<size_t> parts = document::SlicesPerReport(m_slices, jobs.size());
        for (size_t j = 0; j < jobs.size(); ++j)
            m_states[j].parts.resize(parts[j]);
    }

    int Run() {
        ProgressBar bar(m_progress.total);
        document::SlicePool pool;
        pool.workers = m_options.jobs;
        pool.work = [this](const document::PageSlice& task, int worker) {
            JobState& state = m_states[task.report];
            // Asked once, before the slice starts; a slice under way is not stopped by a failure
            // elsewhere.
            if (state.FailedBefore(int(task.part)))
                return;
            if (auto failure = RunTask(task, worker))
                state.Failed(int(task.part), std::move(*failure));
        };
        pool.tick = [&] { bar.Show(m_progress.done); };
        document::RunSlices(m_slices, m_jobs.size(), pool);
        int status = ExitOk;
        for (size_t j = 0; j < m_jobs.size(); ++j)
            status = std::max(status, Finish(j));
        return status;
    }

private:
    std::optional<ToolFailure> RunTask(const document::PageSlice& task, int workerIndex) {
        WorkerSource& worker = m_sources[size_t(workerIndex)];
        const ReportJob& job = m_jobs[task.report];
        if (worker.job != task.report) {
            worker.source.reset();
            if (auto failure = TryRun(job.file, [&] {
                    worker.source = ReportDocument::Open(job.file, CompressedOverride(m_options.compressed));
                }))
                return failure;
            worker.job = task.report;
        }
        // Stays empty for PNG, and the tests of book below choose between the two formats.
        std::optional<PdfBook> book;
        int64_t partOffset = 0;
        if (m_options.format == RenderFormat::Pdf) {
            if (auto failure = TryRun(job.out, [&] {
                    QIODevice& file = m_parts.WorkerFile(workerIndex);
                    // A worker's file takes one part after another, so the place where this part
                    // begins must be noted before the book writes to it.
                    partOffset = file.pos();
                    book.emplace(file);
                }))
                return failure;
        }
        for (int32_t n = task.first; n <= task.last; ++n) {
            std::unique_ptr<TMetafile> page;
            if (auto failure = TryFetch(*worker.source, job.file, n, page))
                return failure;
            QByteArray png;
            if (auto failure = TryRun(job.file + ": page " + std::to_string(n), [&] {
                    if (book)
                        book->AddPage(*page);
                    else
                        png = EncodePng(RenderPageImage(*page, m_options.dpi));
                }))
                return failure;
            std::string pngName = job.out + "-" + std::to_string(n) + ".png";
            // A PNG's name exists only once its page number is known, so it is checked here,
            // before the write; RenderBatch checks PDF names before rendering.
            if (auto failure = book ? std::nullopt : m_guard.Check(pngName))
                return failure;
            if (auto failure = book ? std::nullopt : TryRun(pngName, [&] { WriteBytes(pngName, png); }))
                return failure;
            ++m_progress.done;
        }
        if (book)
            return TryRun(job.out, [&] {
                // The book has to be finished before its part is recorded, or the part would lack
                // the end of its PDF.
                book->Finish();
                m_states[task.report].parts[task.part] = m_parts.Finished(workerIndex, partOffset);
            });
        return std::nullopt;
    }

    static void WriteBytes(const std::string& fileName, const QByteArray& bytes) {
        WriteWholeFile(fileName, {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())});
    }

    // Reports the job's failure, or joins and writes its PDF.
    int Finish(size_t j) {
        JobState& state = m_states[j];
        // After a failure some slots in parts may never have been filled, so nothing is joined and
        // the output is not opened.
        if (state.failure)
            return state.failure->Report();
        if (m_options.format != RenderFormat::Pdf)
            return ExitOk;
        const ReportJob& job = m_jobs[j];
        return Attempt(job.out, [&] {
            auto readPart = [&](size_t part) { return m_parts.Read(state.parts[part]); };
            if (job.out == StandardOutput) {
                StandardOutputStream out;
                WritePdfFromParts(state.parts.size(), readPart, PdfDateFromOle(job.createdAt), out);
                return;
            }
            ReplacingFileStream out(job.out);
            WritePdfFromParts(state.parts.size(), readPart, PdfDateFromOle(job.createdAt), out);
            // Reached only when every part was written; an exception on the way leaves the stream
            // uncommitted.
            out.Commit();
        });
    }

    // The jobs and options are held by reference and must outlive the renderer.
    const std::vector<ReportJob>& m_jobs;
    const RenderOptions& m_options;
    std::vector<document::PageSlice> m_slices;
    std::vector<JobState> m_states;
    // One entry per worker, indexed by worker number, so it needs no lock.
    std::vector<WorkerSource> m_sources;
    PdfPartStore m_parts;
    OutputGuard m_guard;
    RenderProgress m_progress;
};

// The pixels of page n's image at dpi, within what an image may have; 0 when
// the page cannot be read (rendering it then reports why).
int64_t ImagePixels(ReportDocument& source, int32_t n, double dpi) {
    try {
        QSizeF mm = source.PageSizeMm(n);
        // A 210 × 297 mm page at 254 dpi gives 2100 × 2970, or 6,237,000 pixels.
        double pixels = std::round(mm.width() * dpi / 25.4) * std::round(mm.height() * dpi / 25.4);
        // Clamping while still a double keeps a huge product from overflowing the conversion to an
        // integer.
        return int64_t(std::clamp(pixels, 0.0, MaxImagePixels));
    } catch (const Exception&) {
        return 0;
    }
}

// Opens file to learn its pages; fills job or reports why it cannot.
int PrepareJob(const std::string& file, const RenderOptions& options, ReportJob& job) {
    std::unique_ptr<ReportDocument> source;
    if (int rc = OpenOrFail(file, options.compressed, source))
        return rc;
    if (source->PageCount() < 1)
        return Fail(file, "the report has no pages");
    job.file = file;
    job.createdAt = source->CreatedAt();
    // With options.page at 7 both ends become 7; without it the range runs from 1 to the plausible
    // page count.
    job.first = options.page.value_or(1);
    job.last = options.page.value_or(source->PlausiblePageCount());
    // Only a requested page can fail here, since page 1 exists once the count above has passed.
    if (job.first > source->PageCount())
        return Fail(file, "there is no page " + std::to_string(job.first) + " (the report has " +
                              std::to_string(source->PageCount()) + " pages)");
    // For PDF imagePixels stays 0, so no image is counted in a worker's memory.
    if (options.format == RenderFormat::Png)
        job.imagePixels = ImagePixels(*source, job.first, options.dpi);
    return ExitOk;
}

} // namespace

int RenderReports(const std::vector<ReportJob>& jobs, const RenderOptions& options) {
    int64_t pixels = 0;
    for (const ReportJob& job : jobs)
        pixels = std::max(pixels, job.imagePixels);
    // The renderer sizes its sources, part store and pool from jobs, so it must see the capped
    // number throughout. With 8 requested, 8 cores, a 4 GB budget and 150,000,000 pixels,
    // CapWorkers gives 5.
    RenderOptions capped = options;
    capped.jobs = CapWorkers(options.jobs, int(std::thread::hardware_concurrency()), MemoryBudgetBytes(),
                             WorkerBytes(pixels));
    return ReportRenderer(jobs, capped).Run();
}

int RenderSinglePdf(const RenderOptions& options) {
    ReportJob job;
    if (int rc = PrepareJob(options.files[0], options, job))
        return rc;
    job.out = options.out;
    return RenderReports({job}, options);
}

int RenderBatch(const RenderOptions& options) {
    std::filesystem::path folder(options.out);
    if (int rc = Attempt(options.out, [&] {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            // The folder itself decides, not the error code, so one that exists already will do.
            if (!std::filesystem::is_directory(folder))
                throw EQRError("cannot make the folder: " + error.message());
        }))
        return rc;
    std::map<std::string, std::string> bases; // output base name -> the file that claimed it
    // Names are compared before a report is opened: a/x.qrp and b/x.qrp share the base x, which
    // ends the run before anything is rendered.
    for (const std::string& file : options.files) {
        std::string base = std::filesystem::path(file).stem().string();
        if (auto [at, added] = bases.emplace(base, file); !added)
            return UsageError(file + " and " + at->second + " would write the same output " + base);
    }
    std::vector<ReportJob> jobs;
    int status = ExitOk;
    for (const std::string& file : options.files) {
        ReportJob job;
        // A file that cannot be prepared is left out, and the others still go ahead.
        if (int rc = PrepareJob(file, options, job)) {
            status = rc;
            continue;
        }
        std::string base = (folder / std::filesystem::path(file).stem()).string();
        // The ending is appended, not put in place of an extension, so q1.v2.qrp becomes q1.v2.pdf
        // and keeps its inner dot.
        job.out = options.format == RenderFormat::Pdf ? base + ".pdf" : base;
        if (options.format == RenderFormat::Pdf) {
            if (int rc = CheckOutputOrFail(options.files, job.out)) {
                status = rc;
                continue;
            }
        }
        jobs.push_back(job);
    }
    return std::max(status, RenderReports(jobs, options));
}

} // namespace qrptool
