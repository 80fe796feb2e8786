// A shard's writer after a change it could not make (a full disk, say):
// whatever its caller does next (commit, hand over more changes, close it)
// hears why or ends, and the changes waiting behind the failed one are not
// made.

#include "archive/index_store.h"
#include "archive/xapian_shard_writer.h"
#include "tests/support/qrp_builder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>

namespace archivetest {
namespace {

struct AfterFailure {
    const char* name;
    std::function<void(archive::XapianShardWriter&)> next; // what the caller does next
    bool raises;
};

class ShardWriterFailure : public testing::TestWithParam<AfterFailure> {};

TEST_P(ShardWriterFailure, TheCallerHearsWhyAndNothingMoreIsMade) {
    qrvtest::TempFolder folder;
    std::atomic<int> applied{0};
    {
        archive::XapianShardWriter writer(folder.File("shard-0"), "index", 1000);
        // Taking out a page the shard does not hold fails in Xapian, as a
        // write to a full disk does; two changes wait behind it by then.
        std::promise<void> othersPosted;
        std::shared_future<void> gate = othersPosted.get_future().share();
        writer.Post(
            [gate](Xapian::WritableDatabase& db) {
                gate.wait();
                db.delete_document(12345);
            },
            1);
        for (int change = 0; change < 2; ++change)
            writer.Post([&](Xapian::WritableDatabase&) { ++applied; }, 1);
        othersPosted.set_value();
        if (GetParam().raises) {
            try {
                GetParam().next(writer);
                ADD_FAILURE() << "the failed change went unreported";
            } catch (const archive::IndexError& error) {
                EXPECT_NE(std::string(error.what()).find("index: cannot store a change"), std::string::npos)
                    << error.what();
            }
        }
    } // closing the writer ends its thread
    EXPECT_EQ(applied, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Next, ShardWriterFailure,
    testing::Values(AfterFailure{"Commits", [](archive::XapianShardWriter& w) { w.Commit(); }, true},
                    AfterFailure{"HandsOverMore",
                                 [](archive::XapianShardWriter& w) {
                                     for (int change = 0; change < 8; ++change)
                                         w.Post([](Xapian::WritableDatabase&) {}, 100);
                                 },
                                 true},
                    AfterFailure{"AsksWhetherToCompact",
                                 [](archive::XapianShardWriter& w) { w.WorthCompacting(); }, true},
                    AfterFailure{"Closes", nullptr, false}),
    [](const testing::TestParamInfo<AfterFailure>& info) { return std::string(info.param.name); });

} // namespace
} // namespace archivetest
