// Salvages pages from the input read as a damaged saved report, and from the
// input placed as the EMF of two page records behind a report header (the
// seeds are EMF files, and this way their mutations reach the record
// recognition), each with plain and with compressed pages, read in small blocks.
// Every page kept must be a valid EMF, pages must come out in ascending
// order, and lost ranges must not overlap kept pages.
#include "emf/format/emf_header.h"
#include "platform/stream.h"
#include "storage/page_codec.h"
#include "storage/salvage_scan.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

using namespace platform;
using namespace emf;
using namespace storage;

namespace {

constexpr size_t MaxInput = 64 * 1024;
constexpr size_t HeaderLength = 128;

void AppendInt(std::vector<uint8_t>& out, int32_t value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

// The page data of a record: the EMF itself, or its length and code.
std::vector<uint8_t> PageData(std::span<const uint8_t> emf, bool compressed) {
    if (!compressed)
        return {emf.begin(), emf.end()};
    TMemoryStream out;
    out.WriteInt32(int32_t(emf.size()));
    TQRCompress encoder(out, true);
    for (uint8_t byte : emf)
        encoder.EncodeByte(byte);
    encoder.Finish();
    return out.TakeBytes();
}

std::vector<uint8_t> AsTwoPageReport(std::span<const uint8_t> emf, bool compressed) {
    const std::vector<uint8_t> data = PageData(emf, compressed);
    std::vector<uint8_t> file(HeaderLength, 0);
    for (int32_t page = 1; page <= 2; ++page) {
        const auto start = int32_t(file.size());
        AppendInt(file, page);
        AppendInt(file, int32_t(start + 12 + data.size()));
        file.insert(file.end(), data.begin(), data.end());
        AppendInt(file, start);
    }
    return file;
}

// Read in blocks of 97 bytes, so that records and headers cross block edges.
void Check(std::span<const uint8_t> file, bool compressed) {
    TMemoryStream stream({file.begin(), file.end()});
    SalvageScan scan(stream, compressed, 97);
    int32_t previous = 0;
    const SalvageResult result = scan.Run([&previous](SalvagedPage page) {
        if (page.number <= previous || !ValidateEmf(page.page.Bytes()))
            std::abort();
        previous = page.number;
    });
    for (const KeptPages& kept : result.kept)
        for (const LostPages& lost : result.lost)
            if (kept.first <= lost.last && lost.first <= kept.last)
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > MaxInput)
        return 0;
    const std::span<const uint8_t> input(data, size);
    for (bool compressed : {false, true}) {
        Check(input, compressed);
        Check(AsTwoPageReport(input, compressed), compressed);
    }
    return 0;
}
