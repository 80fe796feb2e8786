// qrptool extract FILE PAGE OUT.emf: writes the EMF bytes of one page
// exactly as the report stores them.

#include "document/report_document.h"
#include "emf/format/metafile.h"
#include "tools/output_guard.h"
#include "tools/report_files.h"

#include <charconv>

using namespace document;
using namespace storage;
using namespace emf;
using namespace platform;

namespace qrptool {

namespace {

// The whole text must be one decimal number: "12x" stops at the x and is refused, as are "+3", "
// 3" and a number too big for int32_t. "0" and "-1" parse, but fail the last test.
bool ParsePageNumber(const std::string& text, int32_t& page) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, page);
    return error == std::errc() && stop == end && page >= 1;
}

} // namespace

int RunExtract(const ToolArgs& tool) {
    const std::string& file = tool.args[0];
    const std::string& out = tool.args[2];
    int32_t pageNumber = 0;
    if (!ParsePageNumber(tool.args[1], pageNumber))
        return UsageError("not a page number: " + tool.args[1]);
    // Runs before the report is opened, so a refused output costs no reading.
    if (int rc = CheckOutputOrFail({file}, out))
        return rc;
    std::unique_ptr<ReportDocument> document;
    std::unique_ptr<TMetafile> page;
    if (int rc = OpenOrFail(file, tool.compressed, document))
        return rc;
    // Only the lower bound of pageNumber has been tested so far; a number past the last page has
    // to fail here.
    if (int rc = FetchOrFail(*document, file, pageNumber, page))
        return rc;
    // A failure from here on is reported against the output, not the report.
    return Attempt(out, [&] { WriteWholeFile(out, page->Bytes()); });
}

} // namespace qrptool
