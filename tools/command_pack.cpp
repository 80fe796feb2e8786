// qrptool pack IN OUT / unpack IN OUT: rewrites a report with every page
// compressed, or with none, through the page list's own append and commit;
// the EMF of every page stays as it was. A report that is damaged, or whose
// header counts fewer pages than it holds, is refused: salvage keeps every
// page that can be read.

#include "document/report_document.h"
#include "storage/page_list.h"
#include "tools/output_guard.h"
#include "tools/report_files.h"

using namespace document;
using namespace storage;
using namespace emf;
using namespace platform;

namespace qrptool {

namespace {

const char* const UseSalvage = "; qrptool salvage keeps every page that can be read";

int Rewrite(const ToolArgs& tool, bool compress) {
    const std::string& in = tool.args[0];
    const std::string& out = tool.args[1];
    if (int rc = CheckOutputOrFail({in}, out))
        return rc;
    std::unique_ptr<ReportDocument> source;
    if (int rc = OpenOrFail(in, tool.compressed, source))
        return rc;
    auto target = NewReport(compress);
    int status = ExitOk;
    PageVisit visit;
    visit.page = [&](int32_t, const TMetafile& page) {
        status = Attempt(out, [&] { target->AppendPage(page); });
        return status == ExitOk;
    };
    visit.damage = [&](const PageDamage& damage) {
        status = Fail(in, DamageMessage(damage));
        return false;
    };
    PageWalkResult walk = source->VisitPages(1, source->PageCount(), visit);
    if (status != ExitOk)
        return status;
    if (walk.recordsBeyondCount > 0)
        return Fail(in, RecordsBeyondMessage(source->PageCount(), walk.recordsBeyondCount) + UseSalvage);
    return Attempt(out, [&] {
        target->CommitHeader();
        target->WriteReportFile(out);
    });
}

} // namespace

int RunPack(const ToolArgs& tool) {
    return Rewrite(tool, true);
}
int RunUnpack(const ToolArgs& tool) {
    return Rewrite(tool, false);
}

} // namespace qrptool
