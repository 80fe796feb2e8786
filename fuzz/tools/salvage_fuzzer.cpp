// Salvages pages from the input read as a damaged saved report, and from the
// input placed as the EMF of two page records behind a report header (the
// seeds are EMF files, and this way their mutations reach the record
// recognition). Every page kept must be a valid EMF, pages must come out in
// ascending order, and lost ranges must not overlap kept pages.
#include "emf_header.h"
#include "salvage_scan.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {

constexpr size_t MaxInput = 64 * 1024;
constexpr size_t HeaderLength = 128;

void AppendInt(std::vector<uint8_t>& out, int32_t value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

std::vector<uint8_t> AsTwoPageReport(std::span<const uint8_t> emf) {
    std::vector<uint8_t> file(HeaderLength, 0);
    for (int32_t page = 1; page <= 2; ++page) {
        const auto next = int32_t(file.size() + 8 + emf.size());
        AppendInt(file, page);
        AppendInt(file, next);
        file.insert(file.end(), emf.begin(), emf.end());
    }
    return file;
}

void Check(std::span<const uint8_t> file) {
    const SalvageResult result = SalvageReport(file);
    int32_t previous = 0;
    for (const SalvagedPage& page : result.kept) {
        if (page.number <= previous || !ValidateEmf(page.page.Bytes()))
            std::abort();
        previous = page.number;
        for (const LostPages& lost : result.lost) {
            if (page.number >= lost.first && page.number <= lost.last)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > MaxInput)
        return 0;
    const std::span<const uint8_t> input(data, size);
    Check(input);
    Check(AsTwoPageReport(input));
    return 0;
}
