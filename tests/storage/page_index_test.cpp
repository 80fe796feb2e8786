#include "emf/format/byte_reader.h"
#include "emf/format/metafile.h"
#include "platform/exceptions.h"
#include "storage/page_index.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"
#include "storage/read_ahead.h"
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <random>

using namespace platform;
using namespace emf;
using namespace storage;

namespace {

using namespace qrvtest;
using Bytes = std::vector<uint8_t>;

// --- The index of records and links ---------------------------------------

// Pages 1..200 start at 1000 + 100 * page; steps are linked as listed.
struct RunCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> linked; // runs of pages [first, last] linked together
    int32_t from, to, reached;
};

QRV_ROW_PRINTS_NAME(RunCase)

class PageIndexRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(PageIndexRun, CrossesOnlyLinkedSteps) {
    const auto& param = GetParam();
    PageIndex index;
    for (int32_t page = 1; page <= 200; ++page)
        index.Note(page, 1000 + 100 * page);
    for (auto [first, last] : param.linked)
        for (int32_t page = first; page < last; ++page)
            index.Link(page, 1000 + 100 * page, 1000 + 100 * (page + 1));
    EXPECT_EQ(index.LinkedRun(param.from, param.to), param.reached);
}

INSTANTIATE_TEST_SUITE_P(Storage, PageIndexRun,
                         ::testing::Values(RunCase{"nothingLinked", {}, 10, 150, 10},
                                           RunCase{"forwardToThePage", {{1, 200}}, 3, 170, 170},
                                           RunCase{"backwardToThePage", {{1, 200}}, 170, 3, 3},
                                           RunCase{"forwardStopsAtAGap", {{1, 90}, {91, 200}}, 5, 150, 90},
                                           RunCase{"backwardStopsAtAGap", {{1, 90}, {91, 200}}, 150, 5, 91},
                                           RunCase{"gapJustPastAWord", {{1, 65}, {66, 200}}, 1, 190, 65},
                                           RunCase{"gapJustBeforeAWord", {{1, 128}, {129, 200}}, 190, 2, 129},
                                           RunCase{"alreadyThere", {{1, 200}}, 44, 44, 44}),
                         [](const auto& info) { return info.param.name; });

TEST(PageIndex, KeepsTheFirstStartOfAPageAndLinksOnlyWhatItNoted) {
    PageIndex index;
    index.Note(4, 400);
    index.Note(4, 999); // another record claiming page 4 does not replace it
    index.Note(5, 500);
    EXPECT_EQ(index.Start(4), 400);
    index.Link(4, 999, 500); // not the start noted for page 4
    EXPECT_EQ(index.LinkedRun(4, 5), 4);
    index.Link(4, 400, 500);
    EXPECT_EQ(index.LinkedRun(4, 5), 5);
    index.Note(PageIndex::MaxPages + 1, 77);
    index.Note(0, 77);
    index.Note(7, 0);
    EXPECT_EQ(index.Start(PageIndex::MaxPages + 1), std::nullopt);
    EXPECT_EQ(index.Start(0), std::nullopt);
    EXPECT_EQ(index.Start(7), std::nullopt);
}

// --- Reading ahead ----------------------------------------------------------

TEST(ReadAhead, PiecesReadForwardBackwardAndFarApartAreTheStreamsBytes) {
    Bytes bytes = PatternBytes(3 * ReadAhead::BlockSize + 100, 5);
    auto stream = TQRStream::CreateInMemory(int32_t(bytes.size()) + 1);
    stream->WriteBuffer(bytes.data(), int32_t(bytes.size()));
    stream->Seek(77, soFromBeginning);
    ReadAhead reader(*stream);
    const int32_t block = ReadAhead::BlockSize;
    // Forward over a block edge, backward over it again, then far jumps.
    for (int32_t offset :
         {0, block - 6, block + 30, block - 20, 5, 3 * block + 88, block + 2, 3 * block - 3}) {
        uint8_t piece[12];
        reader.ReadAt(offset, piece, 12);
        EXPECT_EQ(Bytes(piece, piece + 12), Bytes(bytes.begin() + offset, bytes.begin() + offset + 12))
            << "offset " << offset;
    }
    EXPECT_EQ(stream->Position(), 77);
    uint8_t piece[12];
    EXPECT_THROW(reader.ReadAt(int32_t(bytes.size()) - 8, piece, 12), EReadError);
    EXPECT_THROW(reader.ReadAt(-4, piece, 12), EReadError);
}

// --- A report of many pages, indexed by the list's thread -------------------

constexpr int32_t ManyPages = 1500;

std::vector<Bytes> SmallPages(int32_t count) {
    std::vector<Bytes> pages;
    for (int32_t i = 0; i < count; ++i) {
        EmfRecipe recipe;
        recipe.payload = PatternBytes(size_t(16 + i % 50), uint32_t(i));
        pages.push_back(BuildEmf(recipe));
    }
    return pages;
}

Bytes PageBytes(TQRPageList& list, int32_t page) {
    auto metafile = list.FetchPage(page);
    return metafile ? Bytes(metafile->Bytes().begin(), metafile->Bytes().end()) : Bytes{};
}

std::string ErrorOf(TQRPageList& list, int32_t page) {
    try {
        list.FetchPage(page);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

class ManyPageReport : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        m_recipe.pages = SmallPages(ManyPages);
        m_recipe.compress = GetParam();
    }
    std::string Write(const Bytes& file) {
        WriteFile(m_tmp.File("many.qrp"), file);
        return m_tmp.File("many.qrp");
    }
    QrpRecipe m_recipe;
    TempFolder m_tmp;
};

// Jumps start while the thread is still walking, so both work on the list at
// once; after it has finished every page is one the index knows.
TEST_P(ManyPageReport, JumpsAnywhereReturnTheRightPagesWhileAndAfterTheIndexFills) {
    std::string file = Write(BuildQrp(m_recipe));
    TQRPageList list;
    list.SetCompressPages(GetParam());
    list.ReadReportFile(file);
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> pages(1, ManyPages);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 300; ++i) {
            int32_t n = pages(random);
            ASSERT_EQ(PageBytes(list, n), m_recipe.pages[size_t(n - 1)])
                << "page " << n << ", round " << round;
        }
        list.WaitForIndex();
    }
    // Next-page reading still follows from the position the jumps left.
    for (int32_t n = 700; n <= 710; ++n)
        EXPECT_EQ(PageBytes(list, n), m_recipe.pages[size_t(n - 1)]) << "page " << n;
}

// A broken forward link stops the index where the walk stops: pages past it
// are still missing from the front and found from the back, as without it.
TEST_P(ManyPageReport, AnIndexStoppedByDamageChangesNoOutcome) {
    Bytes bytes = BuildQrp(m_recipe);
    auto records = RecordOffsets(m_recipe);
    constexpr int32_t Broken = 700; // its forward link points back at itself
    WriteU32At(bytes, size_t(records[Broken - 1] + 4), uint32_t(records[Broken - 1]));
    TQRPageList list;
    list.SetCompressPages(GetParam());
    list.ReadReportFile(Write(bytes));
    list.WaitForIndex();
    EXPECT_EQ(PageBytes(list, 650), m_recipe.pages[649]);
    EXPECT_EQ(ErrorOf(list, 900), "Page 900 is missing or damaged");
    EXPECT_EQ(PageBytes(list, ManyPages), m_recipe.pages[ManyPages - 1]);
    EXPECT_EQ(PageBytes(list, 1200), m_recipe.pages[1199]); // walked back from the last record
    EXPECT_EQ(PageBytes(list, 701), m_recipe.pages[700]);   // from 1200, now known
    EXPECT_EQ(PageBytes(list, 3), m_recipe.pages[2]);
}

// The owner may drop or replace the document while the thread walks.
TEST_P(ManyPageReport, TheDocumentCanGoWhileTheIndexFills) {
    std::string file = Write(BuildQrp(m_recipe));
    for (int round = 0; round < 20; ++round) {
        TQRPageList list;
        list.SetCompressPages(GetParam());
        list.ReadReportFile(file);
        if (round % 3 == 1)
            list.ReadReportFile(file);
        if (round % 3 == 2) {
            list.TakePageStream();
            list.ResetPages();
            EXPECT_EQ(list.FetchPage(5), nullptr);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PageList, ManyPageReport, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "compressed" : "plain"; });

} // namespace
