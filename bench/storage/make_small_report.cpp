// make-small-report PAGES OUT.qrp: writes a report of PAGES small text pages
// (300 to 500 bytes of EXTTEXTOUTW records each), the report of the
// memory and speed figures of qrptool render and extract on many pages.

#include "bench/storage/bench_reports.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

using namespace platform;
using namespace emf;
using namespace storage;

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: make-small-report PAGES OUT.qrp\n");
        return 2;
    }
    try {
        TQRPageList list;
        list.SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
        for (int32_t n = 0, pages = std::atoi(argv[1]); n < pages; ++n)
            list.AppendPage(storagebench::AsMetafile(
                storagebench::TextPage(300 + (size_t(n) * 7919) % 200, uint32_t(n))));
        list.CommitHeader();
        list.WriteReportFile(argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-small-report: %s\n", error.what());
        return 1;
    }
    return 0;
}
