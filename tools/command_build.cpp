// qrptool build OUT PAGE.emf...: a new report with one page per EMF file,
// made through the page list's own append and commit; --compressed=yes
// compresses the pages.

#include "emf/format/metafile.h"
#include "storage/page_list.h"
#include "tools/output_guard.h"
#include "tools/report_files.h"

using namespace storage;
using namespace emf;
using namespace platform;

namespace qrptool {

int RunBuild(const ToolArgs& tool) {
    const std::string& out = tool.args[0];
    if (int rc = CheckOutputOrFail({tool.args.begin() + 1, tool.args.end()}, out))
        return rc;
    auto report = NewReport(tool.compressed == CompressedOption::Yes);
    for (size_t i = 1; i < tool.args.size(); ++i) {
        const std::string& emf = tool.args[i];
        TMetafile page;
        if (int rc = Attempt(emf, [&] { page = LoadEmfFile(emf); }))
            return rc;
        if (int rc = Attempt(out, [&] { report->AppendPage(page); }))
            return rc;
    }
    return Attempt(out, [&] {
        report->CommitHeader();
        report->WriteReportFile(out);
    });
}

} // namespace qrptool
