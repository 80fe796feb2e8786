// The salvage scan reads the file in blocks as it goes: whatever the block
// size, down to a byte, it finds the same pages, so that record heads, EMF
// headers, page data and compressed code crossing a block's edge are read
// whole; pages are handed on in order, as they are found.

#include "platform/stream.h"
#include "storage/salvage_scan.h"
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

using namespace platform;
using namespace emf;
using namespace storage;

namespace {

using namespace qrvtest;
using Bytes = std::vector<uint8_t>;

std::vector<Bytes> Pages() {
    return PatternPages(5, 170);
}

QrpRecipe Report(bool compressed) {
    return ReportOfPages(Pages(), compressed);
}

// Takes a page number from 1 and gives its record's offset in the undamaged report. After the rows
// that insert 301 bytes, records 3 to 5 lie that much further on, so the offset must be taken
// before the insertion.
size_t Record(int n, bool compressed) {
    return size_t(RecordOffsets(Report(compressed))[size_t(n - 1)]);
}

// memcpy allows offsets that are not a multiple of 4. The bytes go in the machine's own order, and
// at + 4 must not exceed the size.
void PutI32(Bytes& bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

struct ScanCase {
    const char* name;
    bool compressed;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*damage)(Bytes& file);
    // Page numbers in the order in which the scan must hand them on.
    std::vector<int> kept;
    std::string lost; // "FIRST-LAST: WHY;" for each lost range
};

QRV_ROW_PRINTS_NAME(ScanCase)

const ScanCase ScanCases[] = {
    {"intact", false, [](Bytes&) {}, {1, 2, 3, 4, 5}, ""},
    {"linkPointsBackwards",
     false,
     [](Bytes& f) { PutI32(f, Record(2, false) + 4, 40); },
     {1, 2, 3, 4, 5},
     ""},
    {"garbageBetweenRecords",
     false,
     [](Bytes& f) { f.insert(f.begin() + long(Record(3, false)), 301, uint8_t(0xA5)); },
     {1, 2, 3, 4, 5},
     ""},
    {"lastPageCorrupt",
     false,
     [](Bytes& f) { PutI32(f, Record(5, false) + 8 + 108 + 4, 3); },
     {1, 2, 3, 4},
     "5-5: Metafile is not valid;"},
    {"lastRecordCut",
     false,
     [](Bytes& f) { f.resize(Record(5, false) + 200); },
     {1, 2, 3, 4},
     "5-5: Stream read error;"},
    {"compressedIntact", true, [](Bytes&) {}, {1, 2, 3, 4, 5}, ""},
    {"compressedGarbageBetweenRecords",
     true,
     [](Bytes& f) { f.insert(f.begin() + long(Record(3, true)), 301, uint8_t(0xA5)); },
     {1, 2, 3, 4, 5},
     ""},
    {"compressedLastCodeCut",
     true,
     [](Bytes& f) { f.resize(Record(5, true) + 150); },
     {1, 2, 3, 4},
     "5-5: Stream read error;"},
};

class SalvageBlocks : public ::testing::TestWithParam<std::tuple<ScanCase, int32_t>> {};

TEST_P(SalvageBlocks, FindTheSamePagesWhateverTheBlockSize) {
    const auto& [scanCase, blockSize] = GetParam();
    Bytes file = BuildQrp(Report(scanCase.compressed));
    scanCase.damage(file);
    TMemoryStream stream(file);
    SalvageScan scan(stream, std::nullopt, blockSize);
    // Known from construction on, before Run has looked for any page.
    EXPECT_EQ(scan.Compressed(), scanCase.compressed);
    std::vector<int> kept;
    // Pages are checked inside the callback against the originals, and their numbers are collected
    // so that order and duplicates show up in the comparison below.
    SalvageResult result = scan.Run([&kept](SalvagedPage page) {
        Bytes bytes(page.page.Bytes().begin(), page.page.Bytes().end());
        EXPECT_EQ(bytes, Pages()[size_t(page.number - 1)]) << "page " << page.number;
        kept.push_back(page.number);
    });
    EXPECT_EQ(kept, scanCase.kept);
    EXPECT_EQ(result.keptCount, int32_t(scanCase.kept.size()));
    // Joining the ranges into one string checks their number, order and reasons at once, for
    // example "5-5: Stream read error;".
    std::string lost;
    for (const LostPages& pages : result.lost)
        lost += std::to_string(pages.first) + "-" + std::to_string(pages.last) + ": " + pages.why + ";";
    EXPECT_EQ(lost, scanCase.lost);
}

// Crosses 8 kinds of file with 5 block sizes, 40 tests in all. With blocks of one byte, every
// value longer than a byte crosses an edge.
INSTANTIATE_TEST_SUITE_P(Storage, SalvageBlocks,
                         ::testing::Combine(::testing::ValuesIn(ScanCases),
                                            ::testing::Values(1, 7, 64, 1000, BlockReader::DefaultBlockSize)),
                         [](const auto& info) {
                             // The block size keeps names unique across the combinations, as in
                             // intact_7.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
