// The Xapian index's own folder: a compaction cut short (the run killed
// while it wrote a shard's new folder) leaves a folder the format file does
// not name, which the next compaction writes over. One store writes it at a
// time; searches read beside the writer.

#include "archive/open_store.h"
#include "archive/word_tokens.h"
#include "tests/support/qrp_builder.h"

#include <gtest/gtest.h>

#include <xapian.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace archivetest {
namespace {

namespace fs = std::filesystem;

archive::IndexedReport OnePageReport(const std::string& path, const std::string& text) {
    return {path, {1, 2, 3}, 1, {}, {{1, text, archive::CountWords(text)}}};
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

archive::IndexedReport TenPageReport(int report, const std::string& word) {
    archive::IndexedReport indexed{"/r/report-" + std::to_string(report) + ".qrp", {1, 2, 3}, 10, {}, {}};
    for (int page = 1; page <= 10; ++page) {
        std::string text = "Statement of Account " + word + " page " + std::to_string(page) + "\n";
        for (int line = 0; line < 40; ++line)
            text += "Date " + std::to_string(report * 1000 + page * 40 + line) + " saldo anterior Goiania\n";
        indexed.pages.push_back({page, text, archive::CountWords(text)});
    }
    return indexed;
}

// Each shard deflates its pages' entries with a dictionary made of the
// first ones it stored: the pages stored before and after it are found and
// shown alike, by this store and by one opened later, after compaction, and
// a report stored again replaces its pages wherever they were.
TEST(XapianIndex, PagesStoredBeforeAndAfterTheirShardHadADictionary) {
    qrvtest::TempFolder folder;
    std::string index = folder.File("index.xapian");
    constexpr int Reports = 96; // about 100 KiB of entries in each shard
    {
        auto store = archive::OpenIndexStore(index, true);
        for (int r = 0; r < Reports; ++r)
            store->PutReport(TenPageReport(r, r % 2 ? "odd" : "even"));
        store->PutReport(TenPageReport(0, "again"));
        store->PutReport(TenPageReport(Reports - 1, "again"));
        auto again = store->Search(archive::ParseSearchQuery("again"), 1000);
        EXPECT_EQ(again.size(), 20u);
        store->RecordRun("indexed");
    }
    std::vector<size_t> dictionaries;
    for (const auto& entry : fs::directory_iterator(index))
        if (entry.is_directory())
            dictionaries.push_back(
                Xapian::Database(entry.path().string()).metadata_keys_begin("page-dictionary:") !=
                Xapian::Database(entry.path().string()).metadata_keys_end("page-dictionary:"));
    EXPECT_GT(std::count(dictionaries.begin(), dictionaries.end(), 1u), 0) << "no shard made a dictionary";
    auto reader = archive::OpenIndexStore(index, false);
    EXPECT_EQ(reader->Search(archive::ParseSearchQuery("even"), 10000).size(), size_t(Reports / 2 - 1) * 10);
    EXPECT_EQ(reader->Search(archive::ParseSearchQuery("odd"), 10000).size(), size_t(Reports / 2 - 1) * 10);
    auto phrase = reader->Search(archive::ParseSearchQuery("\"again page 7\""), 100);
    ASSERT_EQ(phrase.size(), 2u);
    EXPECT_EQ(phrase[0].page, 7);
    std::string marked = std::string(1, archive::HitStart) + "again" + archive::HitEnd;
    EXPECT_NE(phrase[0].snippet.find(marked), std::string::npos) << phrase[0].snippet;
    auto one = reader->Search(archive::ParseSearchQuery("\"saldo anterior goiania\" 45040"), 10);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].path, "/r/report-45.qrp");
    EXPECT_EQ(one[0].page, 1);
    EXPECT_EQ(reader->Stats().pages, Reports * 10);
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
