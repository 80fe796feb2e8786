// qrptool info FILE: one "key: value" line each for the page count, the
// header layout, the header's compressed flag, the creation time (local,
// ISO 8601), the file size and the paper of page 1 (from its EMF frame).

#include "emf/format/metafile.h"
#include "storage/ole_date.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"
#include "storage/report_header.h"
#include "tools/report_files.h"

#include <cstdio>
#include <iostream>

using namespace storage;
using namespace emf;
using namespace platform;

namespace qrptool {

namespace {

std::string IsoDate(double oleDate) {
    auto civil = CivilFromOleDate(oleDate);
    if (!civil)
        return "invalid";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", civil->year, civil->month, civil->day,
                  civil->hour, civil->minute, civil->second);
    return text;
}

// Width and height of the EMF frame, which is kept in hundredths of a millimetre.
std::string Paper(const TMetafile& page) {
    const RectL& frame = page.Header().frame;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f x %.1f mm", (double(frame.right) - frame.left) / 100.0,
                  (double(frame.bottom) - frame.top) / 100.0);
    return text;
}

} // namespace

int RunInfo(const ToolArgs& tool) {
    const std::string& file = tool.args[0];
    std::unique_ptr<TQRPageList> list;
    // A header the document layer calls damaged is damage here too, as check says.
    if (int rc = Attempt(file, [&] {
            list = OpenReport(file, tool.compressed);
            CheckPageTotal(list->FileHeader(), file);
        }))
        return rc;
    const ReportFileHeader& header = list->FileHeader();
    std::cout << "pages: " << list->StoredPages() << "\n"
              << "header: " << header.Length << "\n"
              << "compressed: " << (header.CompressedFlag ? "yes" : "no") << "\n"
              << "created: " << IsoDate(header.CreatedAt) << "\n"
              << "size: " << list->PageStream()->Size() << "\n";
    if (list->StoredPages() < 1) {
        std::cout << "paper: none\n";
        return ExitOk;
    }
    std::unique_ptr<TMetafile> first;
    if (int rc = Attempt(file, [&] { first = list->FetchPage(1); })) {
        std::cout << "paper: unknown\n";
        return rc;
    }
    std::cout << "paper: " << Paper(*first) << "\n";
    return ExitOk;
}

} // namespace qrptool
