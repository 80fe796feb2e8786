// qrptool salvage IN OUT: writes a new report with every page that can still
// be read from a damaged one, in order and stored as they were (compressed or
// not), and prints which pages were kept and which were lost (with why). The status is 0 when every page was
// kept and 1 when some were lost (OUT is still written) or none could be read (no OUT).

#include "platform/file_stream.h"
#include "platform/open_file_registry.h"
#include "storage/page_list.h"
#include "storage/salvage_scan.h"
#include "tools/report_access.h"

#include <iostream>
#include <optional>

namespace {

std::vector<uint8_t> ReadWholeFile(TStream& file) {
    std::vector<uint8_t> bytes(size_t(file.Size()));
    file.ReadBuffer(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

std::string PageRange(int32_t first, int32_t last) {
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

void PrintOutcome(const SalvageResult& result) {
    std::cout << "kept:";
    for (size_t i = 0; i < result.kept.size();) {
        size_t j = i;
        while (j + 1 < result.kept.size() && result.kept[j + 1].number == result.kept[j].number + 1)
            ++j;
        std::cout << (i ? ", " : " ") << PageRange(result.kept[i].number, result.kept[j].number);
        i = j + 1;
    }
    std::cout << " (" << result.kept.size() << " pages)\n";
    for (const LostPages& lost : result.lost)
        std::cout << "lost: " << PageRange(lost.first, lost.last) << ": " << lost.why << "\n";
}

} // namespace

int RunSalvage(const ToolArgs& tool) {
    const std::string& in = tool.args[0];
    const std::string& out = tool.args[1];
    // The input stays open to the end, so that an output that is the input
    // (by any path or link) is refused as copy and pack refuse it, before the
    // damaged original could be replaced.
    std::unique_ptr<TFileStream> input;
    std::vector<uint8_t> bytes;
    if (int rc = Attempt(in, [&] {
            input = TFileStream::OpenRead(in);
            bytes = ReadWholeFile(*input);
        }))
        return rc;
    if (OpenFileRegistry::IsPathHeld(out))
        return Fail(out, Messages::Format(Messages::FileCreate, out));
    std::optional<bool> compressed;
    if (tool.compressed != CompressedOption::Auto)
        compressed = tool.compressed == CompressedOption::Yes;
    SalvageResult result = SalvageReport(std::move(bytes), compressed);
    PrintOutcome(result);
    if (result.kept.empty())
        return Fail(in, "no page could be read");
    auto report = NewReport(result.compressed);
    for (const SalvagedPage& page : result.kept)
        if (int rc = Attempt(out, [&] { report->AppendPage(page.page); }))
            return rc;
    if (int rc = Attempt(out, [&] {
            report->CommitHeader();
            report->WriteReportFile(out);
        }))
        return rc;
    return result.lost.empty() ? ExitOk : ExitFailure;
}
