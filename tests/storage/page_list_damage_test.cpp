/*
 * These tests break one thing in a five-page report and check that fetching a chosen page throws
 * an exact message, while the same list can still fetch other pages afterwards. A row's damage
 * function gets the offsets of the intact records, so it can overwrite a link, a length or a page
 * number in place, or cut the file short. The order within a test matters: read the file, fetch
 * pages that place the stream position, run the failing fetch, then compare the intact pages. A
 * separate test covers a negative page total, which yields no page instead of an error.
 */
#include "emf/format/byte_reader.h"
#include "emf/format/metafile.h"
#include "storage/page_list.h"
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace emf;
using namespace storage;

namespace {

using namespace qrvtest;
using Bytes = std::vector<uint8_t>;
using Offsets = std::vector<int32_t>;

// The damage table indexes records up to r[4] and uses totals from 8 upwards as too large, so a
// change here means going through its rows.
constexpr int PageCount = 5;

// Each page gets its own pair of PatternBytes arguments, for example 322 and 42 for page 3, so
// that fetching the wrong page shows up in the byte comparison.
std::vector<Bytes> Pages() {
    std::vector<Bytes> pages;
    for (int i = 0; i < PageCount; ++i) {
        EmfRecipe recipe;
        recipe.payload = PatternBytes(size_t(300 + 11 * i), uint32_t(i + 40));
        pages.push_back(BuildEmf(recipe));
    }
    return pages;
}

struct DamageCase {
    // Becomes part of the gtest name, so it may hold only letters, digits and underscores and must
    // be unique in the table.
    const char* name;
    bool compress;
    std::optional<int32_t> pageTotal; // default: as many as there are records
    // Changes the finished file bytes; records tells where the records started before the change.
    std::function<void(Bytes& file, const Offsets& records)> damage;
    std::vector<int32_t> fetchedBefore; // fetched first, to place the position
    int32_t page;
    // Compared with the whole of what(), not just its beginning.
    const char* error;
    std::vector<int32_t> stillIntact; // fetched after the failure
};

QRV_ROW_PRINTS_NAME(DamageCase)

void Put(Bytes& file, size_t at, int32_t value) {
    // The cast keeps the bits, so a negative link such as -5 is stored as 0xFFFFFFFB.
    WriteU32At(file, at, uint32_t(value));
}

// Record i (0-based): forward link at +4, back link in the 4 bytes before
// record i + 1 (or at the end of the file for the last one).
size_t ForwardLink(const Offsets& records, int i) {
    return size_t(records[size_t(i)] + 4);
}
// Reads the entry after i, which must exist; the row that damages the link at the very end of the
// file uses f.size() - 4 instead.
size_t BackLink(const Offsets& records, int i) {
    return size_t(records[size_t(i) + 1] - 4);
}

class PageListDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PageListDamage, ReportsThePageAndTheNextFetchStillFindsItsWay) {
    const auto& param = GetParam();
    QrpRecipe recipe;
    recipe.pages = Pages();
    recipe.compress = param.compress;
    recipe.pageTotal = param.pageTotal;
    Bytes file = BuildQrp(recipe);
    // The offsets come from the recipe, not from the damaged bytes, so a row can rely on them
    // whatever it breaks.
    param.damage(file, RecordOffsets(recipe));
    TempFolder tmp;
    WriteFile(tmp.File("damaged.qrp"), file);

    TQRPageList list;
    // Has to match how the file was built, or fetches would fail for a reason other than the
    // damage.
    list.SetCompressPages(param.compress);
    list.ReadReportFile(tmp.File("damaged.qrp"));
    // The starting position decides which links the next fetch follows. With page 4's back link
    // broken, for example, fetching page 5 first makes the walk to page 3 come from behind and
    // meet that link.
    for (int32_t n : param.fetchedBefore)
        ASSERT_NE(list.FetchPage(n), nullptr) << "page " << n;
    try {
        list.FetchPage(param.page);
        // FAIL records the failure and returns without throwing, so the handler below cannot
        // swallow it.
        FAIL() << "page " << param.page << " was fetched";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), param.error);
    }
    // The failed fetch may have left the stream at any position, so these fetches on the same list
    // show that it can find its way again.
    for (int32_t n : param.stillIntact) {
        auto page = list.FetchPage(n);
        ASSERT_NE(page, nullptr);
        // Page numbers start at 1 and the vector at 0.
        EXPECT_EQ(Bytes(page->Bytes().begin(), page->Bytes().end()), recipe.pages[size_t(n - 1)])
            << "page " << n;
    }
}

const char* const Page2 = "Page 2 is missing or damaged";
const char* const Page3 = "Page 3 is missing or damaged";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    PageList, PageListDamage,
    ::testing::Values(
        DamageCase{"forwardLinkPointsBack", false, std::nullopt,
                   [](Bytes& f, const Offsets& r) { Put(f, ForwardLink(r, 1), r[0]); }, {1}, 3, Page3, {1, 5, 4}},
        DamageCase{"forwardLinkAtItself", false, std::nullopt,
                   [](Bytes& f, const Offsets& r) { Put(f, ForwardLink(r, 1), r[1]); }, {1}, 4,
                   "Page 4 is missing or damaged", {1, 5}},
        DamageCase{"forwardLinkPastTheEnd", false, std::nullopt,
                   [](Bytes& f, const Offsets& r) { Put(f, ForwardLink(r, 1), int32_t(f.size()) + 100); }, {}, 3,
                   Page3, {1, 5}},
        DamageCase{"forwardLinkNegative", false, std::nullopt,
                   [](Bytes& f, const Offsets& r) { Put(f, ForwardLink(r, 0), -5); }, {}, 2, Page2, {5, 4}},
        DamageCase{"forwardLinkIntoTheNextRecord", false, std::nullopt,
                   [](Bytes& f, const Offsets& r) { Put(f, ForwardLink(r, 1), r[2] + 8); }, {1}, 2, Page2,
                   {1, 5, 4, 3}},
        DamageCase{"backLinkPointsForward", false, std::nullopt,
                   [](Bytes& f, const Offsets& r) { Put(f, BackLink(r, 3), r[4] + 16); }, {5}, 3, Page3,
                   {1, 2, 3, 5}},
        DamageCase{"backLinkAtItself", false, std::nullopt,
                   [](Bytes& f, const Offsets& r) { Put(f, BackLink(r, 3), r[4]); }, {5}, 2, Page2, {2, 1, 5}},
        DamageCase{"backLinkBeforeTheFirstRecord", false, std::nullopt,
                   [](Bytes& f, const Offsets& r) { Put(f, BackLink(r, 3), 16); }, {5}, 3, Page3, {1, 2}},
        DamageCase{"backLinkNotItsOwnStart", false, std::nullopt,
                   [](Bytes& f, const Offsets& r) { Put(f, BackLink(r, 1), r[0]); }, {1}, 2, Page2, {1, 3, 5}},
        DamageCase{"pageTotalLargerThanTheRecords", false, 8, [](Bytes&, const Offsets&) {}, {}, 8,
                   "Page 8 is missing or damaged", {1, 5, 3}},
        DamageCase{"pageTotalLargerWalkRunsOut", false, 8, [](Bytes&, const Offsets&) {}, {2}, 6,
                   "Page 6 is missing or damaged", {1, 5, 3}},
        DamageCase{"pageTotalHuge", false, 0x7FFFFFFF, [](Bytes&, const Offsets&) {}, {1}, 1000000,
                   "Page 1000000 is missing or damaged", {2, 4}},
        DamageCase{"wrongPageNumber", false, std::nullopt, [](Bytes& f, const Offsets& r) { Put(f, size_t(r[2]), 9); },
                   {1, 2}, 3, Page3, {1, 2, 5}},
        DamageCase{"lastRecordLinkGarbage", false, std::nullopt,
                   [](Bytes& f, const Offsets&) { Put(f, f.size() - 4, 7); }, {}, 5,
                   "Page 5 is missing or damaged", {1, 2, 3, 4}},
        DamageCase{"fileCutInsidePage3", false, std::nullopt, [](Bytes& f, const Offsets& r) { f.resize(size_t(r[2] + 50)); },
                   {1, 2}, 3, Page3, {1, 2}},
        DamageCase{"emfLongerThanItsRecord", false, std::nullopt,
                   [](Bytes& f, const Offsets& r) {
                       // Page data starts 8 bytes into the record, and an EMF header holds the
                       // metafile's total size in bytes at offset 48.
                       size_t at = size_t(r[1] + 8 + 48);
                       // The size now claims 8 bytes more than the record holds. Later records
                       // follow in the file, so the expected read error cannot come from reaching
                       // the file's end.
                       Put(f, at, ReadI32At(f, at) + 8);
                   },
                   {1}, 2, "Stream read error", {1, 3, 5}},
        DamageCase{"compressedLengthBeyondItsCode", true, std::nullopt,
                   [](Bytes& f, const Offsets& r) { Put(f, size_t(r[1] + 8), 8 * (r[2] - r[1] - 16) + 1); }, {1},
                   2, Page2, {1, 3, 5}},
        DamageCase{"compressedLengthHuge", true, std::nullopt,
                   [](Bytes& f, const Offsets& r) { Put(f, size_t(r[0] + 8), 0x7FFFFFFF); }, {}, 1,
                   "Page 1 is missing or damaged", {2, 5}},
        DamageCase{"compressedCodeCut", true, std::nullopt,
                   [](Bytes& f, const Offsets& r) {
                       // The record ends early: its code runs out before its length.
                       Put(f, ForwardLink(r, 1), r[1] + 120);
                   },
                   {1}, 2, "Stream read error", {1, 5, 4, 3}}),
    [](const auto& info) { return info.param.name; });
// clang-format on

TEST(PageListDamage, ANegativePageTotalHoldsNoPages) {
    QrpRecipe recipe;
    recipe.pages = Pages();
    // Only the header is wrong here; the five records behind it are built as usual.
    recipe.pageTotal = -3;
    TempFolder tmp;
    WriteFile(tmp.File("negative.qrp"), BuildQrp(recipe));
    TQRPageList list;
    list.ReadReportFile(tmp.File("negative.qrp"));
    // With no pages in the document, page 1 is outside it and gives null, whereas a page within an
    // inflated total throws.
    EXPECT_EQ(list.FetchPage(1), nullptr);
}

} // namespace
