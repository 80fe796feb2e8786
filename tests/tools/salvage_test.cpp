// qrptool salvage on reports damaged in each way a file can be: links that
// point backwards, at their own record or past the end, a header that claims
// more pages than there are, a cut last record, a corrupt EMF, garbage
// between records, a record whose page number is gone; with compressed
// pages, also a length beyond the code.

#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"
#include "tests/tools/tool_runner.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;
using namespace emf;

namespace tooltest {
namespace {

using namespace qrvtest;
using Bytes = std::vector<uint8_t>;

// Offsets, damaged input and expected output are all worked out from separate calls to this
// function, so it must return the same four pages each time. A page that varied between calls
// would move the records and make the final byte comparison fail.
std::vector<Bytes> Pages() {
    return PatternPages(4, 40);
}

QrpRecipe Report(bool compressed) {
    return ReportOfPages(Pages(), compressed);
}

// Overwrites four bytes in place and does not check the range, so the caller must pass an offset
// with at least four bytes left. The value goes in with the machine's own byte order, which
// matches the report's only on a little-endian host.
void PutI32(Bytes& bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// Offset of the start of page n's record (1-based), with plain or compressed pages.
size_t Record(int n) {
    // Measured on a freshly built, undamaged report, so the offset holds only until a damage
    // function inserts or removes bytes in front of it. The page number is at +0 of a record and
    // the link to another record, an offset from the start of the file, at +4. In a plain record
    // the EMF starts at +8.
    return size_t(RecordOffsets(Report(false))[size_t(n - 1)]);
}
// Compressed pages differ in size from plain ones, so rows that damage a compressed report must
// take their offsets from here. At +8 such a record holds the length of its code, where a plain
// one already has its EMF.
size_t CodedRecord(int n) {
    return size_t(RecordOffsets(Report(true))[size_t(n - 1)]);
}

struct SalvageCase {
    const char* name;
    // Changes the finished file in place. In corruptEmf, 8 + 108 + 4 skips number and link, the
    // 108-byte EMF header and the next record's type, so that record's size becomes 3, less than
    // its own 8 bytes of type and size. The garbage rows insert 37 bytes, which leaves records 3
    // and 4 off their four-byte steps and the links to them 37 bytes short.
    void (*damage)(Bytes& file);
    // 0 when every page the header claims was kept, 1 as soon as one is lost, even though the new
    // report is still written.
    int status;
    const char* out;
    std::vector<int> kept; // pages (1-based) the new report holds
    bool compressed = false;
};

QRV_ROW_PRINTS_NAME(SalvageCase)

const SalvageCase SalvageCases[] = {
    {"intact", [](Bytes&) {}, 0, "kept: 1-4 (4 pages)\n", {1, 2, 3, 4}},
    {"linkPointsBackwards",
     [](Bytes& f) { PutI32(f, Record(2) + 4, 40); },
     0,
     "kept: 1-4 (4 pages)\n",
     {1, 2, 3, 4}},
    {"linkPointsAtItsRecord",
     [](Bytes& f) { PutI32(f, Record(2) + 4, int32_t(Record(2))); },
     0,
     "kept: 1-4 (4 pages)\n",
     {1, 2, 3, 4}},
    {"linkPointsPastTheEnd",
     [](Bytes& f) { PutI32(f, Record(3) + 4, int32_t(f.size()) + 1000); },
     0,
     "kept: 1-4 (4 pages)\n",
     {1, 2, 3, 4}},
    {"pageTotalLargerThanTheRecords",
     [](Bytes& f) { PutI32(f, 8, 9); },
     1,
     "kept: 1-4 (4 pages)\nlost: 5-9: not in the file\n",
     {1, 2, 3, 4}},
    {"lastRecordCut",
     [](Bytes& f) { f.resize(Record(4) + 200); },
     1,
     "kept: 1-3 (3 pages)\nlost: 4: Stream read error\n",
     {1, 2, 3}},
    {"corruptEmf",
     [](Bytes& f) { PutI32(f, Record(2) + 8 + 108 + 4, 3); },
     1,
     "kept: 1, 3-4 (3 pages)\nlost: 2: Metafile is not valid\n",
     {1, 3, 4}},
    {"garbageBetweenRecords",
     [](Bytes& f) { f.insert(f.begin() + long(Record(3)), 37, uint8_t(0xA5)); },
     0,
     "kept: 1-4 (4 pages)\n",
     {1, 2, 3, 4}},
    {"firstPageNumberGone",
     [](Bytes& f) { PutI32(f, Record(1), 0); },
     1,
     "kept: 2-4 (3 pages)\nlost: 1: no record found\n",
     {2, 3, 4}},
    {"compressedIntact", [](Bytes&) {}, 0, "kept: 1-4 (4 pages)\n", {1, 2, 3, 4}, true},
    {"compressedLinkPointsPastTheEnd",
     [](Bytes& f) { PutI32(f, CodedRecord(3) + 4, int32_t(f.size()) + 1000); },
     0,
     "kept: 1-4 (4 pages)\n",
     {1, 2, 3, 4},
     true},
    {"compressedGarbageBetweenRecords",
     [](Bytes& f) { f.insert(f.begin() + long(CodedRecord(3)), 37, uint8_t(0xA5)); },
     0,
     "kept: 1-4 (4 pages)\n",
     {1, 2, 3, 4},
     true},
    {"compressedFirstPageNumberGone",
     [](Bytes& f) { PutI32(f, CodedRecord(1), 0); },
     1,
     "kept: 2-4 (3 pages)\nlost: 1: no record found\n",
     {2, 3, 4},
     true},
    {"compressedLengthBeyondTheCode",
     [](Bytes& f) { PutI32(f, CodedRecord(2) + 8, 0x7FFFFFFF); },
     1,
     "kept: 1, 3-4 (3 pages)\nlost: 2: Stream read error\n",
     {1, 3, 4},
     true},
    {"compressedCodeCut",
     [](Bytes& f) { f.resize(CodedRecord(4) + 150); },
     1,
     "kept: 1-3 (3 pages)\nlost: 4: Stream read error\n",
     {1, 2, 3},
     true},
};

class Salvage : public ::testing::TestWithParam<SalvageCase> {};

// The output must equal, byte for byte, a report built directly from the kept pages, so links,
// page total and compression are checked along with the pages themselves.
TEST_P(Salvage, KeepsEveryReadablePageInOrder) {
    TempFolder tmp;
    Bytes file = BuildQrp(Report(GetParam().compressed));
    GetParam().damage(file);
    WriteFile(tmp.File("in.qrp"), file);
    ToolRun run = RunQrptool(tmp.Path(), "salvage in.qrp out.qrp");
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_EQ(run.out, GetParam().out);
    Bytes written = ReadFile(tmp.File("out.qrp"));
    // Stops the test here if the output is missing or shorter than a report header, since the copy
    // below reads bytes 16 to 23.
    ASSERT_GE(written.size(), 128u);
    QrpRecipe expected = Report(GetParam().compressed);
    expected.pages.clear();
    for (int page : GetParam().kept)
        expected.pages.push_back(Pages()[size_t(page - 1)]);
    // The creation time is taken from the output itself, which leaves it out of the comparison.
    std::memcpy(&expected.createdAt, written.data() + 16, 8);
    EXPECT_EQ(written, BuildQrp(expected));
}

INSTANTIATE_TEST_SUITE_P(Tool, Salvage, ::testing::ValuesIn(SalvageCases),
                         [](const auto& info) { return info.param.name; });

TEST(SalvageNothing, WritesNoReportWhenNoPageCanBeRead) {
    TempFolder tmp;
    // The page total at offset 8 reads as 0x5A5A5A5A, which is 1515870810, and the loss must come
    // out as one range and not page by page.
    WriteFile(tmp.File("in.qrp"), Bytes(4000, 0x5A));
    ToolRun run = RunQrptool(tmp.Path(), "salvage in.qrp out.qrp");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "kept: (0 pages)\nlost: 1-1515870810: not in the file\n");
    EXPECT_EQ(run.err, "qrptool: in.qrp: no page could be read\n");
    EXPECT_TRUE(ReadFile(tmp.File("out.qrp")).empty());
}

} // namespace
} // namespace tooltest
