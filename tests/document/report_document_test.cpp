// The report document: what it reads from a saved report of either layout,
// plain or compressed, and from a bare EMF; pages outside the report; and
// walks over damaged reports, where every readable page still comes and each
// run of lost pages is reported once.

#include "document/report_document.h"
#include "emf/format/byte_reader.h"
#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "tests/emf/player/emf_writer.h"
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace emf;
using namespace storage;
using namespace document;

namespace {

using namespace qrvtest;
using Bytes = std::vector<uint8_t>;

// An A4 page (4 pixels per millimetre) when wide is false, else A4 landscape.
Bytes A4Page(bool wide = false) {
    // At 4 pixels per millimetre, 840 pixels are 210 mm and 1188 are 297 mm, which are the sizes
    // lastPageMm expects in the table below.
    return playertest::EmfWriter(wide ? QSize(1188, 840) : QSize(840, 1188)).Finish();
}

// One file to open and what the document should then say of it. The file is given as a function,
// so its bytes are built when the test runs.
struct OpenCase {
    const char* name;
    std::function<Bytes()> file;
    // Passed straight to Open. Left empty, the file itself has to show whether its pages are
    // compressed; a value is the caller's own answer.
    std::optional<bool> compressedOverride;
    int32_t pages;
    bool compressed;
    double createdAt;
    // Size of the last page alone. Reports of several pages here end with a landscape page after
    // an upright one, so a size taken from page 1 would fail.
    QSizeF lastPageMm;
};

QRV_ROW_PRINTS_NAME(OpenCase)

QrpRecipe Recipe(std::vector<Bytes> pages) {
    // Fields not set here keep the recipe's defaults: each case changes just the header length or
    // compression it is about.
    QrpRecipe recipe;
    recipe.pages = std::move(pages);
    // The fraction is a quarter, which a double holds exactly, so the date can come back from the
    // file without rounding.
    recipe.createdAt = 45000.25;
    return recipe;
}

// The date and page sizes must come out alike whichever header layout or storage holds them. The
// bare EMF has no report header to carry a date, so its createdAt is 0.
const OpenCase OpenCases[] = {
    {"plainReport",
     [] {
         return BuildQrp(Recipe({A4Page(), A4Page(true)}));
     },
     {},
     2,
     false,
     45000.25,
     QSizeF(297, 210)},
    {"olderHeaderLayout",
     [] {
         QrpRecipe recipe = Recipe({A4Page()});
         // Selects the older header layout. The expected date and page size are as for the default
         // layout, so a field read at the wrong offset shows.
         recipe.headerLength = 124;
         return BuildQrp(recipe);
     },
     {},
     1,
     false,
     45000.25,
     QSizeF(210, 297)},
    {"compressedByTheHeaderFlag",
     [] {
         QrpRecipe recipe = Recipe({A4Page(), A4Page(), A4Page(true)});
         recipe.compress = true;
         // Pages and flag agree here, so compression has to be found with no override from the
         // caller.
         recipe.compressedFlag = 1;
         return BuildQrp(recipe);
     },
     {},
     3,
     true,
     45000.25,
     QSizeF(297, 210)},
    {"compressedAgainstTheHeaderFlag",
     [] {
         QrpRecipe recipe = Recipe({A4Page(true)});
         // Pages are compressed but compressedFlag stays at its default, so this case passes true
         // as the override to Open.
         recipe.compress = true;
         return BuildQrp(recipe);
     },
     true, 1, true, 45000.25, QSizeF(297, 210)},
    {"bareEmfIsOnePage", [] { return A4Page(true); }, {}, 1, false, 0, QSizeF(297, 210)},
};

class DocumentOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(DocumentOpen, ReadsPagesSizesDateAndStorage) {
    const OpenCase& param = GetParam();
    TempFolder folder;
    WriteFile(folder.File("file"), param.file());
    auto document = ReportDocument::Open(folder.File("file"), param.compressedOverride);
    // Stops the test on a wrong count, since the checks below use param.pages as the number of the
    // last page.
    ASSERT_EQ(document->PageCount(), param.pages);
    EXPECT_EQ(document->Compressed(), param.compressed);
    EXPECT_DOUBLE_EQ(document->CreatedAt(), param.createdAt);
    EXPECT_EQ(document->PageSizeMm(param.pages), param.lastPageMm);
    for (int32_t n = 1; n <= param.pages; ++n)
        EXPECT_NE(document->Page(n), nullptr) << n;
    // Page numbers start at 1, so 0 and one past the count are the nearest numbers outside the
    // report. Both give null rather than an exception.
    EXPECT_EQ(document->Page(0), nullptr);
    EXPECT_EQ(document->Page(param.pages + 1), nullptr);
    // A size asked for outside the report is empty, matching the null page for the same number.
    EXPECT_TRUE(document->PageSizeMm(param.pages + 1).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, DocumentOpen, ::testing::ValuesIn(OpenCases),
                         [](const auto& info) { return info.param.name; });

TEST(DocumentOpenErrors, NameTheFile) {
    TempFolder folder;
    try {
        ReportDocument::Open(folder.File("absent.qrp"));
        // Reached only if Open returns. By default FAIL records the failure and returns from the
        // test instead of throwing, so the handler below does not see it.
        FAIL() << "opened a file that does not exist";
    } catch (const Exception& error) {
        // The message must hold the file name, so that a user who opens several reports can tell
        // which one failed.
        EXPECT_NE(std::string(error.what()).find("absent.qrp"), std::string::npos) << error.what();
    }
}

// A walk over a report whose damage is made by `damage`: which pages come,
// and which runs of pages are reported lost.
struct WalkCase {
    const char* name;
    int pages;
    // Page count to write in the header. Left empty, the recipe's own default stands; a value can
    // claim more pages than there are records.
    std::optional<int32_t> pageTotal;
    // Changes the built file in place. records[i] is the byte offset of page i + 1, so records[1]
    // belongs to page 2.
    std::function<void(Bytes& file, const std::vector<int32_t>& records)> damage;
    std::vector<int32_t> read;
    // First and last page of each lost run, both included: {2, 2} is one page, {2, 4} is three.
    std::vector<std::pair<int32_t, int32_t>> lost;
};

QRV_ROW_PRINTS_NAME(WalkCase)

void BreakLink(Bytes& file, int32_t at) {
    // Overwrites four bytes and leaves the file's length alone, so the offsets of the other
    // records stay valid for further damage.
    WriteU32At(file, size_t(at), 7);
}

// Offsets are taken from the start of a record. Flipping the byte at 8 spoils page 2 but not the
// forward link at 4, so the walk still reaches page 3. With two records and a count of 9, pages 3
// to 9 have no record and form one run.
const WalkCase WalkCases[] = {
    {"intact", 4, {}, [](Bytes&, const std::vector<int32_t>&) {}, {1, 2, 3, 4}, {}},
    {"oneBadPageAmongGoodOnes",
     4,
     {},
     [](Bytes& file, const std::vector<int32_t>& records) { file[size_t(records[1] + 8)] ^= 0xFF; },
     {1, 3, 4},
     {{2, 2}}},
    {"countBeyondTheRecordsIsOneRun", 2, 9, [](Bytes&, const std::vector<int32_t>&) {}, {1, 2}, {{3, 9}}},
    {"hugeCountIsOneRun", 2, INT32_MAX, [](Bytes&, const std::vector<int32_t>&) {}, {1, 2}, {{3, INT32_MAX}}},
    // Pages past a broken forward link are found from the last record back.
    {"brokenForwardLinkMidway",
     5,
     {},
     [](Bytes& file, const std::vector<int32_t>& records) { BreakLink(file, records[1] + 4); },
     {1, 3, 4, 5},
     {{2, 2}}},
    {"brokenForwardAndBackLinks",
     5,
     {},
     [](Bytes& file, const std::vector<int32_t>& records) {
         // Cuts the way forward at page 2, and the next line cuts the way back in the four bytes
         // before page 5. Page 5 is still found from the end, and 2 to 4 become one run.
         BreakLink(file, records[1] + 4);
         BreakLink(file, records[4] - 4);
     },
     {1, 5},
     {{2, 4}}},
    {"brokenFirstRecord",
     3,
     {},
     [](Bytes& file, const std::vector<int32_t>& records) { BreakLink(file, records[0]); },
     {2, 3},
     {{1, 1}}},
};

class DocumentWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(DocumentWalk, EveryReadablePageAndEachLostRunOnce) {
    const WalkCase& param = GetParam();
    QrpRecipe recipe;
    for (int i = 0; i < param.pages; ++i)
        recipe.pages.push_back(BuildEmf());
    recipe.pageTotal = param.pageTotal;
    Bytes file = BuildQrp(recipe);
    // The offsets must come from the same recipe that built the file, and the damage must follow
    // the build, as it edits finished bytes.
    param.damage(file, RecordOffsets(recipe));
    TempFolder folder;
    WriteFile(folder.File("r.qrp"), file);
    auto document = ReportDocument::Open(folder.File("r.qrp"));
    std::vector<int32_t> read;
    std::vector<std::pair<int32_t, int32_t>> lost;
    PageVisit visit;
    visit.page = [&](int32_t n, const TMetafile&) {
        read.push_back(n);
        return true;
    };
    visit.damage = [&](const PageDamage& damage) {
        lost.emplace_back(damage.first, damage.last);
        // A report without a message returns false, which stops the walk and so fails the check on
        // stopped below.
        return !damage.message.empty();
    };
    // PageCount is the count the header claims, up to INT32_MAX in one case. The walk therefore
    // has to report a missing tail as a run, not page by page.
    EXPECT_FALSE(document->VisitPages(1, document->PageCount(), visit).stopped);
    // Comparing whole vectors checks order and repeats too: a page visited twice, or a run split
    // in two, fails.
    EXPECT_EQ(read, param.read);
    EXPECT_EQ(lost, param.lost);
}

INSTANTIATE_TEST_SUITE_P(Reports, DocumentWalk, ::testing::ValuesIn(WalkCases),
                         [](const auto& info) { return info.param.name; });

TEST(DocumentWalkStop, AFalseFromTheVisitorEndsTheWalk) {
    QrpRecipe recipe;
    recipe.pages = {BuildEmf(), BuildEmf(), BuildEmf()};
    TempFolder folder;
    WriteFile(folder.File("r.qrp"), BuildQrp(recipe));
    auto document = ReportDocument::Open(folder.File("r.qrp"));
    int visited = 0;
    PageVisit visit;
    // True for page 1 and false for page 2, so page 3 is not visited and the count stays at 2.
    visit.page = [&](int32_t, const TMetafile&) { return ++visited < 2; };
    visit.damage = [](const PageDamage&) { return true; };
    EXPECT_TRUE(document->VisitPages(1, 3, visit).stopped);
    EXPECT_EQ(visited, 2);
}

} // namespace
