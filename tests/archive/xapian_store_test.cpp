// The Xapian index's own folder: a compaction cut short (the run killed
// while it wrote a shard's new folder) leaves a folder the format file does
// not name, which the next compaction writes over. One store writes it at a
// time; searches read beside the writer.

#include "archive/open_store.h"
#include "archive/word_tokens.h"
#include "tests/support/qrp_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

// The index of a newer qrptool (a format of a later version) is refused as
// such, to search or to index, and left as it was: not taken for no index
// and made anew over it.
TEST(XapianIndex, AnIndexOfANewerFormatIsRefusedAndLeftAsItIs) {
    qrvtest::TempFolder folder;
    const std::string index = folder.File("index.xapian");
    archive::OpenIndexStore(index, true)->PutReport(OnePageReport("/r/first.qrp", "alpha"));
    const std::string newer = "corvanta archive index, Xapian, version 2\nshard: shard-0\n";
    std::ofstream(index + "/corvanta-index", std::ios::trunc) << newer;
    for (bool create : {false, true}) {
        try {
            archive::OpenIndexStore(index, create);
            ADD_FAILURE() << "opened, create " << create;
        } catch (const archive::IndexError& error) {
            EXPECT_EQ(error.Failure(), archive::IndexFailure::NewerVersion);
            EXPECT_EQ(std::string(error.what()),
                      index + ": the index was made by a newer qrptool (format version 2)");
        }
    }
    std::ifstream format(index + "/corvanta-index");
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
