// qrptool salvage IN OUT: writes a new report with every page that can still
// be read from a damaged one, in order and stored as they were (compressed or
// not), and prints which pages were kept and which were lost (with why). The status is 0 when every page was
// kept and 1 when some were lost (OUT is still written) or none could be read (no OUT).

#include "platform/file_stream.h"
#include "platform/open_file_registry.h"
#include "storage/page_list.h"
#include "storage/salvage_scan.h"
#include "tools/output_guard.h"
#include "tools/page_ranges.h"
#include "tools/report_files.h"
#include "tools/shown_text.h"

#include <iostream>
#include <optional>

using namespace storage;
using namespace emf;
using namespace platform;

namespace qrptool {

namespace {

void PrintOutcome(const SalvageResult& result) {
    std::cout << "kept:";
    for (size_t i = 0; i < result.kept.size(); ++i)
        std::cout << (i ? ", " : " ") << PageRangeText(result.kept[i].first, result.kept[i].last);
    std::cout << " (" << result.keptCount << " pages)\n";
    for (const LostPages& lost : result.lost)
        std::cout << "lost: " << PageRangeText(lost.first, lost.last) << ": " << ShownText(lost.why) << "\n";
}

} // namespace

int RunSalvage(const ToolArgs& tool) {
    const std::string& in = tool.args[0];
    const std::string& out = tool.args[1];
    // The input stays open to the end, so that an output that is the input
    // (by any path or link) is refused as copy and pack refuse it, before the
    // damaged original could be replaced.
    if (int rc = CheckOutputOrFail({in}, out))
        return rc;
    std::unique_ptr<TFileStream> input;
    if (int rc = Attempt(in, [&] { input = TFileStream::OpenRead(in); }))
        return rc;
    if (OpenFileRegistry::IsPathHeld(out))
        return Fail(out, Messages::Format(Messages::FileCreate, out));
    std::optional<bool> compressed;
    if (tool.compressed != CompressedOption::Auto)
        compressed = tool.compressed == CompressedOption::Yes;
    // Each page kept goes into the new report as the scan finds it (the page
    // stream spills to a temporary file), so only one page is held at a time.
    std::unique_ptr<TQRPageList> report;
    SalvageResult result;
    bool appending = false; // a failure meanwhile is the output's
    auto failure = TryRun(in, [&] {
        SalvageScan scan(*input, compressed);
        report = NewReport(scan.Compressed());
        result = scan.Run([&](SalvagedPage page) {
            appending = true;
            report->AppendPage(page.page);
            appending = false;
        });
    });
    if (failure) {
        if (appending)
            failure->file = out;
        return failure->Report();
    }
    PrintOutcome(result);
    if (result.kept.empty())
        return Fail(in, "no page could be read");
    if (int rc = Attempt(out, [&] {
            report->CommitHeader();
            report->WriteReportFile(out);
        }))
        return rc;
    return result.lost.empty() ? ExitOk : ExitFailure;
}

} // namespace qrptool
