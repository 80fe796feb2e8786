/*
 * Sends real EMF pages through a page list, a report file and a second page list, and expects each
 * page back unchanged. The pages are read once from the shared corpus and serve both as input and
 * as the expected result. The whole trip is made with compression off and on, and is skipped when
 * no page could be loaded.
 */
#include "emf/format/metafile.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"
#include "tests/support/qrp_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
using namespace emf;
using namespace storage;

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<Bytes> CorpusPages() {
    std::vector<Bytes> pages;
    std::filesystem::path dir = std::filesystem::path(QRV_SHARED_DIR) / "corpus/emf/valid";
    std::error_code error;
    // With the error code a missing folder gives an empty loop instead of an exception, and the
    // test then skips.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().extension() != ".emf")
            continue;
        TMetafile metafile;
        try {
            metafile.SetEmfBytes(qrvtest::ReadFile(entry.path()));
        } catch (const std::exception&) {
            continue; // whether each loads is the metafile tests' business
        }
        // Keeps the bytes the metafile holds after loading, as these are what a fetched page is
        // compared with.
        pages.emplace_back(metafile.Bytes().begin(), metafile.Bytes().end());
    }
    return pages;
}

class PageListCorpus : public ::testing::TestWithParam<bool> {};

// Real pages made by other programs survive a save and a reload unchanged,
// compressed or not.
TEST_P(PageListCorpus, RealPagesComeBackByteForByte) {
    auto pages = CorpusPages();
    if (pages.empty())
        GTEST_SKIP() << "no EMF corpus at " << QRV_SHARED_DIR;
    qrvtest::TempFolder tmp;
    {
        // The writing list is gone before the file is read, so the pages can come only from the
        // file.
        TQRPageList list;
        list.SetCompressPages(GetParam());
        list.SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
        for (const auto& page : pages) {
            TMetafile metafile;
            metafile.SetEmfBytes(page);
            list.AppendPage(metafile);
        }
        list.CommitHeader();
        list.WriteReportFile(tmp.File("corpus.qrp"));
    }
    TQRPageList list;
    list.SetCompressPages(GetParam());
    list.ReadReportFile(tmp.File("corpus.qrp"));
    // Fatal, because the loop below uses the count to index pages, which starts at 0 while page
    // numbers start at 1.
    ASSERT_EQ(list.StoredPages(), int32_t(pages.size()));
    for (int32_t n = 1; n <= list.StoredPages(); ++n) {
        auto page = list.FetchPage(n);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Bytes(page->Bytes().begin(), page->Bytes().end()), pages[size_t(n - 1)]) << "page " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(PageList, PageListCorpus, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "compressed" : "plain"; });

} // namespace
