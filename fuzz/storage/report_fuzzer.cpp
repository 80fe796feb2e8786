// Reads the input as a saved-report file and fetches its pages, with and
// without page compression. Errors are expected; crashes, hangs and leaks are
// not.
#include "platform/exceptions.h"
#include "platform/temp_file.h"
#include "storage/page_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

using namespace platform;
using namespace emf;
using namespace storage;

// Large inputs only repeat what small ones reach, at a fraction of the speed
// (page data is decoded byte by byte); the seed EMFs are up to 1 MB.
constexpr size_t MaxInput = 64 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > MaxInput)
        return 0;
    static const std::string path = MakeTempFile("qrvfuzz");
    static const int removed = std::atexit([] { std::remove(path.c_str()); });
    (void)removed;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), long(size));
    for (bool compress : {false, true}) {
        TQRPageList list;
        list.SetCompressPages(compress);
        try {
            list.ReadReportFile(path);
        } catch (const Exception&) {
            continue;
        }
        // The first pages in order, then the last, a middle one and the
        // second, which walk forward and back.
        int32_t total = list.StoredPages();
        std::vector<int32_t> pages;
        for (int32_t n = 1; n <= std::min(total, 8); ++n)
            pages.push_back(n);
        if (total > 8)
            pages.insert(pages.end(), {total, total / 2, 2});
        for (int32_t n : pages) {
            try {
                list.FetchPage(n);
            } catch (const Exception&) {
            }
        }
    }
    return 0;
}
