// qrptool check FILE: fetches every page in order and prints "ok: N pages",
// or reports the first page that cannot be read.

#include "emf/format/metafile.h"
#include "storage/page_list.h"
#include "tools/report_access.h"

#include <iostream>

int RunCheck(const ToolArgs& tool) {
    const std::string& file = tool.args[0];
    std::unique_ptr<TQRPageList> list;
    if (int rc = Attempt(file, [&] { list = OpenReport(file, tool.compressed); }))
        return rc;
    for (int32_t n = 1; n <= list->StoredPages(); ++n) {
        try {
            list->FetchPage(n);
        } catch (const EPageDamaged& error) {
            return Fail(file, error.what()); // the message names the page
        } catch (const Exception& error) {
            return Fail(file, "page " + std::to_string(n) + ": " + error.what());
        }
    }
    std::cout << "ok: " << list->StoredPages() << " pages\n";
    return ExitOk;
}
