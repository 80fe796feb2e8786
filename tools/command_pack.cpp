// qrptool pack IN OUT / unpack IN OUT: rewrites a report with every page
// compressed, or with none, through the page list's own append and commit;
// the EMF of every page stays as it was.

#include "storage/page_list.h"
#include "tools/report_access.h"

namespace {

int Rewrite(const ToolArgs& tool, bool compress) {
    const std::string& in = tool.args[0];
    const std::string& out = tool.args[1];
    std::unique_ptr<TQRPageList> source;
    if (int rc = Attempt(in, [&] { source = OpenReport(in, tool.compressed); }))
        return rc;
    auto target = NewReport(compress);
    if (int rc = CopyPages(*source, in, *target, out))
        return rc;
    return Attempt(out, [&] { target->WriteReportFile(out); });
}

} // namespace

int RunPack(const ToolArgs& tool) {
    return Rewrite(tool, true);
}
int RunUnpack(const ToolArgs& tool) {
    return Rewrite(tool, false);
}
