// qrptool copy IN OUT: writes the report as the page list saves it, which
// is a byte-for-byte copy whatever its header layout or compression.

#include "storage/page_list.h"
#include "tools/output_guard.h"
#include "tools/report_files.h"

using namespace storage;
using namespace emf;
using namespace platform;

namespace qrptool {

int RunCopy(const ToolArgs& tool) {
    const std::string& in = tool.args[0];
    const std::string& out = tool.args[1];
    if (int rc = CheckOutputOrFail({in}, out))
        return rc;
    std::unique_ptr<TQRPageList> list;
    if (int rc = Attempt(in, [&] { list = OpenReport(in, tool.compressed); }))
        return rc;
    return Attempt(out, [&] { list->WriteReportFile(out); });
}

} // namespace qrptool
