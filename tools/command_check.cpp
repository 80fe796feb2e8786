// qrptool check FILE: reads every page in one walk and prints "ok: N pages",
// or reports the first pages that cannot be read, or the page records that
// follow the last page the header counts.

#include "document/report_document.h"
#include "tools/report_files.h"

#include <iostream>

using namespace emf;
using namespace document;
using namespace storage;

namespace qrptool {

int RunCheck(const ToolArgs& tool) {
    const std::string& file = tool.args[0];
    std::unique_ptr<ReportDocument> document;
    if (int rc = OpenOrFail(file, tool.compressed, document))
        return rc;
    int status = ExitOk;
    PageVisit visit;
    visit.page = [](int32_t, const TMetafile&) { return true; };
    visit.damage = [&](const PageDamage& damage) {
        status = Fail(file, damage.message); // the first page that cannot be read
        return false;
    };
    PageWalkResult walk = document->VisitPages(1, document->PageCount(), visit);
    if (status != ExitOk)
        return status;
    if (walk.recordsBeyondCount > 0)
        return Fail(file, RecordsBeyondMessage(document->PageCount(), walk.recordsBeyondCount));
    std::cout << "ok: " << document->PageCount() << " pages\n";
    return ExitOk;
}

} // namespace qrptool
