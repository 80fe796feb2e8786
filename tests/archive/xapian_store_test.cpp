// The Xapian index's own folder: a compaction cut short (the run killed
// while it wrote a shard's new folder) leaves a folder the format file does
// not name, which the next compaction writes over. One store writes it at a
// time; searches read beside the writer.

#include "archive/open_store.h"
#include "archive/word_tokens.h"
#include "archive/xapian_page_data.h"
#include "tests/support/qrp_builder.h"

#include <gtest/gtest.h>

#include <xapian.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace archivetest {
namespace {

namespace fs = std::filesystem;

archive::IndexedReport OnePageReport(const std::string& path, const std::string& text) {
    return {path, {1, 2, 3}, 1, {}, {{1, text, archive::CountWords(text)}}};
}

// A report of more pages than a shard stores before it makes its
// dictionary; "saldo anterior" on every tenth page, "versão N" on each.
archive::IndexedReport LongReport(const std::string& path, int64_t version) {
    archive::IndexedReport report{path, {version, version, 3}, 0, {}, {}};
    for (int32_t page = 1; page <= int32_t(archive::DictionarySamplePages) + 200; ++page) {
        std::string text = "Extrato de conta corrente, página " + std::to_string(page) + ", versão " +
                           std::to_string(version) + "\n";
        for (int line = 0; line < 8; ++line)
            text += std::to_string(line + 1) + "/07/2015 lançamento " + std::to_string(page * 8 + line) +
                    (page % 10 == 0 && line == 4 ? " saldo anterior " : " tarifa bancária ") +
                    std::to_string(page % 97) + ",00\n";
        report.pages.push_back({page, text, archive::CountWords(text)});
    }
    report.pageCount = int32_t(report.pages.size());
    return report;
}

// The pages of the index kept compressed, over all its shards.
int CompressedPages(const std::string& index) {
    int compressed = 0;
    for (const auto& entry : fs::directory_iterator(index)) {
        if (!entry.path().filename().string().starts_with("shard-"))
            continue;
        Xapian::Database shard(entry.path().string());
        for (auto page = shard.postlist_begin(""); page != shard.postlist_end(""); ++page)
            compressed += !shard.get_document(*page).get_value(archive::CompressedPageSlot).empty();
    }
    return compressed;
}

std::vector<archive::SearchHit> Found(archive::IndexStore& store, const std::string& query) {
    return store.Search(archive::ParseSearchQuery(query), 100000);
}

// The pages stored once the shard made its dictionary are found, their
// phrases checked and their passages made from their text; a report stored
// again replaces them all, a report removed takes them away, and they read
// back once compacted.
TEST(XapianIndex, PagesCompressedWithTheirShardsDictionary) {
    qrvtest::TempFolder folder;
    std::string index = folder.File("index.xapian");
    const int32_t pages = int32_t(archive::DictionarySamplePages) + 200;
    {
        auto store = archive::OpenIndexStore(index, true);
        store->PutReport(LongReport("/r/extrato.qrp", 1));
        store->PutReport(OnePageReport("/r/other.qrp", "saldo anterior"));
        store->Commit();
        ASSERT_EQ(CompressedPages(index), 201); // the page that made the dictionary, and those after
        std::vector<archive::SearchHit> hits = Found(*store, "\"saldo anterior\" versão");
        ASSERT_EQ(hits.size(), size_t(pages / 10));
        for (const archive::SearchHit& hit : hits)
            EXPECT_NE(hit.snippet.find(std::string(1, archive::HitStart) + "saldo"), std::string::npos)
                << "page " << hit.page << ": " << hit.snippet;
        store->PutReport(LongReport("/r/extrato.qrp", 2)); // replaces every page
        store->Commit();
        EXPECT_EQ(Found(*store, "versão").size(), size_t(pages));
        EXPECT_EQ(Found(*store, "\"versão 1\"").size(), 0u);
        store->RecordRun("indexed twice"); // the shard grew: it is compacted
    }
    auto reader = archive::OpenIndexStore(index, false);
    EXPECT_EQ(Found(*reader, "\"versão 2\"").size(), size_t(pages));
    EXPECT_EQ(Found(*reader, "\"saldo anterior\"").size(), size_t(pages / 10 + 1));
    reader.reset();
    {
        auto store = archive::OpenIndexStore(index, true);
        store->RemoveReport("/r/extrato.qrp");
        store->Commit();
        EXPECT_EQ(Found(*store, "saldo").size(), 1u);
    }
}

// An index of the first version is read as it is, and marked of this
// version once a run writes it (its pages may then be compressed).
TEST(XapianIndex, AnIndexOfTheFirstVersionIsReadAndThenMarked) {
    qrvtest::TempFolder folder;
    std::string index = folder.File("index.xapian");
    archive::OpenIndexStore(index, true)->PutReport(OnePageReport("/r/first.qrp", "alpha"));
    {
        std::ifstream current(index + "/index-format");
        std::string line, first = "corvanta archive index, Xapian, version 1\n";
        std::getline(current, line);
        ASSERT_EQ(line, "corvanta archive index, Xapian, version 2");
        while (std::getline(current, line))
            first += line + "\n";
        std::ofstream(index + "/corvanta-index") << first;
        fs::remove(index + "/index-format");
    }
    EXPECT_EQ(Found(*archive::OpenIndexStore(index, false), "alpha").size(), 1u);
    ASSERT_FALSE(fs::exists(index + "/index-format"));
    archive::OpenIndexStore(index, true)->PutReport(OnePageReport("/r/second.qrp", "alpha"));
    EXPECT_TRUE(fs::exists(index + "/index-format"));
    EXPECT_FALSE(fs::exists(index + "/corvanta-index"));
    EXPECT_EQ(Found(*archive::OpenIndexStore(index, false), "alpha").size(), 2u);
}

TEST(XapianIndex, ACompactionCutShortIsWrittenOver) {
    qrvtest::TempFolder folder;
    std::string index = folder.File("index.xapian");
    archive::OpenIndexStore(index, true)->PutReport(OnePageReport("/r/first.qrp", "alpha"));
    for (int shard = 0; shard < 4; ++shard) { // what a cut-short compaction leaves
        fs::create_directories(index + "/shard-" + std::to_string(shard) + ".1");
        std::ofstream(index + "/shard-" + std::to_string(shard) + ".1/postlist.glass") << "half written";
    }
    {
        auto store = archive::OpenIndexStore(index, true);
        for (int r = 0; r < 8; ++r)
            store->PutReport(OnePageReport("/r/more-" + std::to_string(r) + ".qrp", "alpha beta"));
        EXPECT_NO_THROW(store->RecordRun("indexed 8 reports"));
    }
    auto reader = archive::OpenIndexStore(index, false);
    EXPECT_EQ(reader->Search(archive::ParseSearchQuery("alpha"), 100).size(), 9u);
    EXPECT_EQ(reader->Stats().reports, 9);
}

// The index of a newer qrptool (a format of a later version) is refused as
// such, to search or to index, and left as it was: not taken for no index
// and made anew over it.
TEST(XapianIndex, AnIndexOfANewerFormatIsRefusedAndLeftAsItIs) {
    qrvtest::TempFolder folder;
    const std::string index = folder.File("index.xapian");
    archive::OpenIndexStore(index, true)->PutReport(OnePageReport("/r/first.qrp", "alpha"));
    const std::string newer = "corvanta archive index, Xapian, version 3\nshard: shard-0\n";
    std::ofstream(index + "/index-format", std::ios::trunc) << newer;
    for (bool create : {false, true}) {
        try {
            archive::OpenIndexStore(index, create);
            ADD_FAILURE() << "opened, create " << create;
        } catch (const archive::IndexError& error) {
            EXPECT_EQ(error.Failure(), archive::IndexFailure::NewerVersion);
            EXPECT_EQ(std::string(error.what()),
                      index + ": the index was made by a newer qrptool (format version 3)");
        }
    }
    std::ifstream format(index + "/index-format");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(format), {}), newer);
}

// A second store to write it, not told to wait, says at once that another
// run writes the index; one told to wait waits until stopped. Searching
// needs no lock.
TEST(XapianIndex, OneWriterAtATime) {
    qrvtest::TempFolder folder;
    const std::string index = folder.File("index.xapian");
    auto writer = archive::OpenIndexStore(index, true);
    writer->PutReport(OnePageReport("/r/first.qrp", "alpha"));
    writer->Commit();
    try {
        archive::OpenIndexStore(index, true);
        ADD_FAILURE() << "a second writer opened the index";
    } catch (const archive::IndexError& error) {
        EXPECT_EQ(error.Failure(), archive::IndexFailure::Busy);
        EXPECT_EQ(std::string(error.what()), index + ": another qrptool index is writing this index");
    }
    std::atomic<bool> stop{false};
    std::vector<std::string> told;
    archive::WriteWait wait;
    wait.stop = &stop;
    wait.waiting = [&](const std::string& name) {
        told.push_back(name);
        stop = true; // stops the wait once it has begun
    };
    EXPECT_THROW(archive::OpenIndexStore(index, true, wait), archive::IndexError);
    EXPECT_EQ(told, std::vector<std::string>{index});
    EXPECT_EQ(archive::OpenIndexStore(index, false)->Search(archive::ParseSearchQuery("alpha"), 10).size(),
              1u);
    writer.reset();
    EXPECT_NO_THROW(archive::OpenIndexStore(index, true));
}

} // namespace
} // namespace archivetest
