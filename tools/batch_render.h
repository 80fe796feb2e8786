#pragma once

// Rendering whole reports on several worker threads: the PDF of a report
// (drawn in parts of a fixed number of pages, one painter each, and joined,
// so the bytes do not depend on the number of workers) or a PNG per page,
// and the folder form of qrptool render.

#include "tools/render_options.h"

#include <string>
#include <vector>

namespace qrptool {

// One report to render and where it goes.
struct ReportJob {
    std::string file;
    std::string out; // the PDF file; for PNG the name before "-N.png"
    int32_t first = 1, last = 0;
    double createdAt = 0;
    int64_t imagePixels = 0; // of its first page, for PNG: what a worker's image may take
};

// Renders every job in options.format (PDF or PNG) on options.jobs workers,
// fewer when the machine has fewer cores or the memory budget holds fewer
// workers at the largest job's first-page image.
// Every job is tried; failures are reported against their file, and the
// status is that of the worst.
int RenderReports(const std::vector<ReportJob>& jobs, const RenderOptions& options);

// The folder form: each of options.files becomes options.out/BASE.pdf, or
// BASE-N.png per page.
int RenderBatch(const RenderOptions& options);
// The single-file PDF form: every page (or options.page) into options.out.
int RenderSinglePdf(const RenderOptions& options);

} // namespace qrptool
