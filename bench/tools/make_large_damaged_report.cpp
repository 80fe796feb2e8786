// make-large-damaged-report MEGABYTES OUT.qrp: writes a report of about that
// size in pages of 256 KB, written one after another (never whole in
// memory), damaged every so often: every 100th page's forward link points
// backwards, every 250th page's EMF has no signature (it is lost), and 4 KB
// of garbage stand before every 500th page's record. The input of the
// salvage benchmark:
//   /usr/bin/time -v qrptool salvage OUT.qrp SALVAGED.qrp
#include "emf/format/byte_reader.h"
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace platform;
using namespace emf;

namespace {

constexpr size_t PagePayload = 256 * 1024;

void Put(std::ofstream& out, int32_t value) {
    out.write(reinterpret_cast<const char*>(&value), 4);
}

} // namespace

int main(int argc, char** argv) {
    long megabytes = argc == 3 ? std::atol(argv[1]) : 0;
    if (megabytes < 1 || megabytes > 2000) {
        std::fprintf(stderr, "usage: make-large-damaged-report MEGABYTES OUT.qrp (at most 2000)\n");
        return 2;
    }
    const auto pages = int32_t(megabytes * 1024 * 1024 / PagePayload);
    qrvtest::QrpRecipe header;
    header.pageTotal = pages;
    std::vector<uint8_t> head = qrvtest::BuildQrp(header);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    int64_t at = int64_t(head.size());
    const std::vector<uint8_t> garbage(4096, 0xA5);
    for (int32_t n = 1; n <= pages; ++n) {
        qrvtest::EmfRecipe recipe;
        recipe.payload = qrvtest::PatternBytes(PagePayload, uint32_t(n));
        std::vector<uint8_t> emf = qrvtest::BuildEmf(recipe);
        if (n % 250 == 0)
            WriteU32At(emf, 40, 0); // no " EMF" signature
        if (n % 500 == 0) {
            out.write(reinterpret_cast<const char*>(garbage.data()), std::streamsize(garbage.size()));
            at += int64_t(garbage.size());
        }
        const int64_t start = at;
        at += 12 + int64_t(emf.size());
        Put(out, n);
        Put(out, n % 100 == 0 ? 7 : int32_t(at));
        out.write(reinterpret_cast<const char*>(emf.data()), std::streamsize(emf.size()));
        Put(out, int32_t(start));
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "make-large-damaged-report: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
