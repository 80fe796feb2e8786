// make-damaged-report PAGES OUT.qrp [COUNT]: writes a report of PAGES small
// pages whose middle page has a broken forward link, and whose header claims
// COUNT pages when given (2147483647 for the worst a header can claim). The
// input of the one-walk benchmark of qrptool text and find:
//   /usr/bin/time -v qrptool text OUT.qrp > /dev/null
#include "emf/format/byte_reader.h"
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

using namespace platform;
using namespace emf;

int main(int argc, char** argv) {
    int pages = argc >= 3 ? std::atoi(argv[1]) : 0;
    if (pages < 1 || argc > 4) {
        std::fprintf(stderr, "usage: make-damaged-report PAGES OUT.qrp [COUNT]\n");
        return 2;
    }
    qrvtest::QrpRecipe recipe;
    recipe.pages.assign(size_t(pages), qrvtest::BuildEmf());
    if (argc == 4)
        recipe.pageTotal = int32_t(std::strtol(argv[3], nullptr, 10));
    try {
        std::vector<uint8_t> file = qrvtest::BuildQrp(recipe);
        int32_t middle = qrvtest::RecordOffsets(recipe)[size_t(pages / 2)];
        WriteU32At(file, size_t(middle + 4), 7); // a forward link pointing backwards
        qrvtest::WriteFile(argv[2], file);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-damaged-report: %s\n", error.what());
        return 1;
    }
    return 0;
}
