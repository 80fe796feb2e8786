// The PostgreSQL index's pages sealed into segments under RUM
// (archive/pg_sealing.h): what a run seals is found as the GIN index finds
// it, ranked across the segments as in one index, and a report replaced or
// removed after it was sealed leaves none of its pages behind.

#include "archive/open_store.h"
#include "archive/pg_connection.h"
#include "archive/word_tokens.h"
#include "tests/archive/pg_test_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <set>
#include <thread>

using namespace archive;

namespace archivetest {
namespace {

IndexedReport Report(const std::string& path, const std::vector<std::string>& pages) {
    IndexedReport report{path, {1, 2, 3}, int32_t(pages.size()), {}, {}};
    for (size_t i = 0; i < pages.size(); ++i)
        report.pages.push_back({int32_t(i + 1), pages[i], int64_t(CountWords(pages[i]))});
    return report;
}

std::string Filler() {
    std::string filler;
    for (int i = 0; i < 16400; ++i)
        filler += i % 2 ? "lorem " : "ipsum ";
    return filler;
}

void StoreReports(IndexStore& store) {
    store.PutReport(
        Report("/a/march.qrp", {"Statement of March\nCustomer 00123 due on the 5th",
                                "Período de apuração\nStatement statement statement", "Invoice paid"}));
    store.PutReport(
        Report("/a/april.qrp", {"Statements of April\nCustomer 00456", "Invoice unpaid, due soon"}));
    store.PutReport(
        Report("/a/long.qrp", {"the phrase before the limit " + Filler() + "the phrase after the limit",
                               "statement of the limit"}));
    store.PutReport(Report("/a/may.qrp", {"Rio de Janeiro/RJ statement", "CNPJ 61.366.597/0001-05"}));
}

// Hits as "PATH:PAGE", in rank order.
std::vector<std::string> Hits(IndexStore& store, const std::string& query, int limit = 50) {
    std::vector<std::string> hits;
    for (const SearchHit& hit : store.Search(ParseSearchQuery(query), limit))
        hits.push_back(hit.path + ":" + std::to_string(hit.page));
    return hits;
}

std::vector<std::string> Sorted(std::vector<std::string> hits) {
    std::sort(hits.begin(), hits.end());
    return hits;
}

// A new index that never seals: its role may not install RUM.
std::unique_ptr<IndexStore> GinStore() {
    std::string plain = SharedPgServer().NewDatabase();
    std::string name = plain.substr(plain.find(":///") + 4, plain.find('?') - plain.find(":///") - 4);
    PgExecute(plain,
              "DO $$ BEGIN CREATE ROLE clerk LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$; "
              "GRANT CREATE ON DATABASE " +
                  name + " TO clerk");
    return OpenIndexStore(plain.replace(plain.find("user=postgres"), 13, "user=clerk"), true);
}

class PostgresSegments : public testing::Test {
protected:
    void SetUp() override {
        if (!SharedPgServer().Running())
            GTEST_SKIP() << "PostgreSQL is not available: " << SharedPgServer().Problem();
        m_db = SharedPgServer().NewDatabase(2);
        m_store = OpenIndexStore(m_db, true);
        PgConnection connection(m_db);
        if (connection.Exec("SELECT FROM pg_extension WHERE extname = 'rum'").Rows() == 0)
            GTEST_SKIP() << "the server has no RUM extension (postgresql-15-rum)";
    }

    // The first value of the query's one row; -1 when it gives none.
    int64_t Count(const std::string& sql) {
        PgConnection connection(m_db);
        PgResult result = connection.Exec(sql);
        return result.Rows() > 0 ? result.Int(0, 0) : -1;
    }

    std::string m_db;
    std::unique_ptr<IndexStore> m_store;
};

TEST_F(PostgresSegments, ARunSealsEveryPageUnderRum) {
    StoreReports(*m_store);
    m_store->RecordRun("stored");
    EXPECT_EQ(Count("SELECT count(*) FROM corvanta.pages"), 0);
    EXPECT_GE(Count("SELECT count(*) FROM corvanta.segments"), 3);
    EXPECT_EQ(Count("SELECT sum(pages) FROM corvanta.segments"), 9);
    EXPECT_EQ(
        Count("SELECT count(*) FROM corvanta.segments s WHERE NOT EXISTS (SELECT FROM pg_indexes WHERE "
              "schemaname = 'corvanta' AND tablename = 'pages_' || s.id AND indexdef LIKE '%USING rum%')"),
        0);
    EXPECT_EQ(m_store->Stats().pages, 9);
    // Ranked across the segments as in one index: the page that says it
    // three times comes first.
    std::vector<std::string> best = Hits(*m_store, "statement", 2);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0], "/a/march.qrp:2");
}

// The table the pages waited in gives its room back when the run has sealed
// them all, though another session's snapshot keeps the server's vacuum
// from taking the dead rows away.
TEST_F(PostgresSegments, ARunThatSealsEveryPageGivesBackTheRoomTheyWaitedIn) {
    PgConnection other(m_db);
    PgTransaction older(other, "BEGIN ISOLATION LEVEL REPEATABLE READ");
    other.Exec("SELECT count(*) FROM corvanta.runs");
    StoreReports(*m_store);
    m_store->RecordRun("stored");
    EXPECT_EQ(Count("SELECT count(*) FROM corvanta.pages"), 0);
    EXPECT_EQ(
        Count("SELECT pg_relation_size('corvanta.pages') + pg_relation_size(reltoastrelid) FROM pg_class "
              "WHERE oid = 'corvanta.pages'::regclass"),
        0);
}

// A phrase past the places a vector holds is checked in the text of the
// segments that hold approximate pages, and of those listed before they
// were counted; the others are not asked.
TEST_F(PostgresSegments, APhraseIsCheckedInTheSegmentsThatMayHoldApproximatePages) {
    StoreReports(*m_store);
    m_store->RecordRun("stored");
    EXPECT_EQ(Count("SELECT sum(approximate_pages) FROM corvanta.segments"), 1);
    const std::vector<std::string> found = {"/a/long.qrp:1"};
    EXPECT_EQ(Hits(*m_store, "\"phrase after the limit\""), found);
    PgExecute(m_db, "UPDATE corvanta.segments SET approximate_pages = NULL");
    EXPECT_EQ(Hits(*m_store, "\"phrase after the limit\""), found);
}

// An index of the third version has its segments' approximate pages
// counted by the next run's upgrade.
TEST_F(PostgresSegments, AnUpgradeCountsTheApproximatePagesOfEachSegment) {
    StoreReports(*m_store);
    m_store->RecordRun("stored");
    m_store.reset();
    PgExecute(m_db, "ALTER TABLE corvanta.segments DROP COLUMN approximate_pages; "
                    "UPDATE corvanta.schema_version SET version = 3");
    EXPECT_THROW(OpenIndexStore(m_db, false), IndexError);
    m_store = OpenIndexStore(m_db, true);
    EXPECT_EQ(Count("SELECT count(*) FROM corvanta.segments WHERE approximate_pages IS NULL"), 0);
    EXPECT_EQ(Count("SELECT sum(approximate_pages) FROM corvanta.segments"), 1);
    EXPECT_EQ(Hits(*m_store, "\"phrase after the limit\""), std::vector<std::string>{"/a/long.qrp:1"});
}

// Fewer pages than a thousand wait for the next run, found and ranked as
// the sealed ones.
TEST_F(PostgresSegments, ARunsFewPagesWaitForTheNext) {
    std::string db = SharedPgServer().NewDatabase();
    auto store = OpenIndexStore(db, true);
    StoreReports(*store);
    store->RecordRun("stored");
    PgConnection connection(db);
    EXPECT_EQ(connection.Exec("SELECT count(*) FROM corvanta.pages").Int(0, 0), 9);
    EXPECT_EQ(connection.Exec("SELECT count(*) FROM corvanta.segments").Int(0, 0), 0);
    std::vector<std::string> best = Hits(*store, "statement", 2);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0], "/a/march.qrp:2");
    EXPECT_EQ(store->Stats().pages, 9);
}

struct SealedQuery {
    const char* name;
    const char* query;
};

class SealedPagesFound : public PostgresSegments, public testing::WithParamInterface<SealedQuery> {};

// The same pages as an index that never seals (a role without RUM).
TEST_P(SealedPagesFound, AsTheGinIndexFindsThem) {
    auto gin = GinStore();
    StoreReports(*gin);
    StoreReports(*m_store);
    m_store->RecordRun("stored");
    std::vector<std::string> expected = Sorted(Hits(*gin, GetParam().query));
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Sorted(Hits(*m_store, GetParam().query)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, SealedPagesFound,
    testing::Values(SealedQuery{"word", "statement"}, SealedQuery{"accents", "periodo"},
                    SealedQuery{"phrase", "\"rio de janeiro\""}, SealedQuery{"prefix", "state*"},
                    SealedQuery{"and", "invoice due"}, SealedQuery{"or", "april OR may"},
                    SealedQuery{"not", "statement NOT march"}, SealedQuery{"code", "0001-05"},
                    SealedQuery{"phrasePastThePlaces", "\"phrase after the limit\""},
                    SealedQuery{"notAPhrase", "lorem NOT \"phrase ipsum\""}),
    [](const testing::TestParamInfo<SealedQuery>& info) { return std::string(info.param.name); });

TEST_F(PostgresSegments, AReportReplacedOrRemovedAfterSealingLeavesNoPageBehind) {
    StoreReports(*m_store);
    m_store->RecordRun("stored");
    m_store->PutReport(Report("/a/march.qrp", {"Balance of March"}));
    EXPECT_EQ(Hits(*m_store, "periodo"), std::vector<std::string>{});
    EXPECT_EQ(Hits(*m_store, "balance"), std::vector<std::string>{"/a/march.qrp:1"});
    EXPECT_EQ(m_store->Stats().pages, 7);
    m_store->RecordRun("stored again");
    EXPECT_EQ(Hits(*m_store, "march"), std::vector<std::string>{"/a/march.qrp:1"});
    m_store->RemoveReport("/a/may.qrp");
    m_store->RemoveReport("/a/march.qrp");
    EXPECT_EQ(Hits(*m_store, "march"), std::vector<std::string>{});
    EXPECT_EQ(Hits(*m_store, "statement"), std::vector<std::string>{"/a/long.qrp:2"});
    EXPECT_EQ(m_store->Stats().pages, 4);
}

// One run's report, as the watch service stores them: three pages, the
// third of three runs saying "ledger" more often than any other page.
IndexedReport RunReport(int run) {
    std::string last = run == 7    ? "ledger ledger ledger ledger ledger"
                       : run == 23 ? "ledger ledger ledger ledger"
                       : run == 41 ? "ledger ledger ledger"
                                   : "closing note";
    return Report("/r/run" + std::to_string(run) + ".qrp",
                  {"ledger entry " + std::to_string(run), "ledger total", last});
}

// Under a segment size of two every run seals its three pages into a
// segment; ten of those are merged, seven at a time, into segments of
// twenty pages or more, which are merged no more. A merge makes segments
// no larger than the index's pages over eighty (ten parts for each of a
// search's eight connections): the index starts with a report of 1,600
// pages (one segment of its own, left out of the counts below), so that
// segments of twenty pages may be made.
class PostgresMerging : public PostgresSegments {
protected:
    void SetUp() override {
        PostgresSegments::SetUp();
        if (IsSkipped())
            return;
        std::vector<std::string> pages;
        for (int page = 1; page <= BallastPages; ++page)
            pages.push_back("ballast page " + std::to_string(page));
        m_store->PutReport(Report("/b/ballast.qrp", pages));
        m_store->RecordRun("ballast");
        m_ballast = std::to_string(Count("SELECT max(id) FROM corvanta.segments"));
    }
    static constexpr int64_t BallastPages = 1600;
    void Runs(int first, int count) {
        for (int run = first; run < first + count; ++run) {
            m_store->PutReport(RunReport(run));
            m_store->RecordRun("run " + std::to_string(run));
        }
    }
    int64_t Segments() { return Count("SELECT count(*) FROM corvanta.segments WHERE id <> " + m_ballast); }
    int64_t MergedSegments() {
        return Count("SELECT count(*) FROM corvanta.segments WHERE pages >= 20 AND id <> " + m_ballast);
    }
    // The id of the segment that holds the report's pages, or empty.
    std::string SegmentOf(const std::string& path) {
        PgConnection connection(m_db);
        PgResult segments = connection.Exec("SELECT id FROM corvanta.segments ORDER BY id");
        for (int row = 0; row < segments.Rows(); ++row)
            if (connection
                    .Exec("SELECT FROM corvanta.pages_" + segments.Text(row, 0) + " WHERE path = $1", {path})
                    .Rows() > 0)
                return segments.Text(row, 0);
        return "";
    }
    // Segment tables left behind, listed no more.
    int64_t Unlisted() {
        return Count("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                     "n.nspname = 'corvanta' AND c.relkind = 'r' AND c.relname ~ '^pages_[0-9]+$' AND NOT "
                     "EXISTS (SELECT FROM corvanta.segments s WHERE 'pages_' || s.id = c.relname)");
    }
    // Waits until done says so, for ten seconds at most.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 1000; ++i) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Some session of the index waits for a lock of this kind ("relation",
    // "transactionid", "advisory").
    bool Waits(const std::string& kind) {
        return Count("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                     "wait_event_type = 'Lock' AND wait_event = '" +
                     kind + "'") > 0;
    }

    std::string m_ballast; // the id of the ballast report's segment
};

TEST_F(PostgresMerging, ManySmallRunsLeaveFewSegmentsEveryPageFoundOnceRankedAsInOnePart) {
    Runs(0, 60);
    // 180 pages: eight or nine merged segments, fewer than ten small ones.
    EXPECT_LE(Segments(), 180 / 20 + 10);
    EXPECT_EQ(Unlisted(), 0);
    EXPECT_EQ(m_store->Stats().pages, BallastPages + 180);
    auto gin = GinStore();
    auto unsealed = OpenIndexStore(SharedPgServer().NewDatabase(), true);
    for (int run = 0; run < 60; ++run) {
        gin->PutReport(RunReport(run));
        unsealed->PutReport(RunReport(run));
    }
    unsealed->RecordRun("all at once");
    std::vector<std::string> hits = Hits(*m_store, "ledger", 1000);
    EXPECT_EQ(hits.size(), 123u);
    EXPECT_EQ(std::set<std::string>(hits.begin(), hits.end()).size(), hits.size());
    EXPECT_EQ(Sorted(hits), Sorted(Hits(*gin, "ledger", 1000)));
    EXPECT_EQ(Hits(*m_store, "ledger", 3), Hits(*unsealed, "ledger", 3));
    EXPECT_EQ(Hits(*m_store, "ledger", 3),
              (std::vector<std::string>{"/r/run7.qrp:3", "/r/run23.qrp:3", "/r/run41.qrp:3"}));
}

TEST_F(PostgresMerging, AReportReplacedOrRemovedInAMergedSegmentLeavesNoPageBehind) {
    Runs(0, 10);
    ASSERT_EQ(MergedSegments(), 1);
    m_store->PutReport(Report("/r/run3.qrp", {"balance carried"}));
    m_store->RemoveReport("/r/run5.qrp");
    EXPECT_EQ(Hits(*m_store, "balance"), std::vector<std::string>{"/r/run3.qrp:1"});
    EXPECT_EQ(Hits(*m_store, "ledger", 1000).size(), 17u);
    Runs(10, 10);
    EXPECT_EQ(MergedSegments(), 2);
    EXPECT_EQ(Hits(*m_store, "balance"), std::vector<std::string>{"/r/run3.qrp:1"});
    EXPECT_EQ(Hits(*m_store, "ledger", 1000).size(), 37u);
    EXPECT_EQ(m_store->Stats().pages, BallastPages + 55);
}

TEST_F(PostgresMerging, ASegmentEmptiedByRemovalsIsDropped) {
    Runs(0, 3);
    std::string emptied = SegmentOf("/r/run1.qrp");
    ASSERT_FALSE(emptied.empty());
    m_store->RemoveReport("/r/run1.qrp");
    // As soon as the server's statistics count the removal: a session
    // reports them a second after it last did, when it next is idle.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    m_store->Stats();
    EXPECT_TRUE(Until([&] {
        return Count("SELECT n_live_tup FROM pg_stat_user_tables WHERE relname = 'pages_" + emptied + "'") ==
               0;
    }));
    m_store->RecordRun("removed");
    EXPECT_EQ(Segments(), 2);
    EXPECT_EQ(Unlisted(), 0);
    EXPECT_EQ(Hits(*m_store, "ledger", 1000).size(), 4u);
}

// A writer removing a report while a merge would move it: the merge waits
// for it and leaves the report out.
TEST_F(PostgresMerging, AWriterAtAReportAMergeMovesIsNotLost) {
    Runs(0, 9);
    PgConnection writer(m_db);
    PgTransaction removal(writer);
    writer.Exec("SELECT FROM corvanta.reports WHERE path = '/r/run2.qrp' FOR UPDATE");
    std::future<void> run = std::async(
        std::launch::async, [&] { Runs(9, 1); });
    bool waited = Until([&] { return Waits("transactionid"); });
    writer.Exec("DELETE FROM corvanta.reports WHERE path = '/r/run2.qrp'");
    PgResult segments = writer.Exec("SELECT id FROM corvanta.segments");
    for (int row = 0; row < segments.Rows(); ++row)
        writer.Exec("DELETE FROM corvanta.pages_" + segments.Text(row, 0) + " WHERE path = '/r/run2.qrp'");
    removal.Commit();
    run.get();
    EXPECT_TRUE(waited);
    // Seven merged into one of eighteen pages, three left.
    EXPECT_EQ(Segments(), 4);
    EXPECT_EQ(Hits(*m_store, "\"entry 2\""), std::vector<std::string>{});
    EXPECT_EQ(m_store->Stats().pages, BallastPages + 27);
}

// A search that listed the segments before a merge reads them all, though
// the merge ends while it reads: their tables stay until it is done.
TEST_F(PostgresMerging, ASearchDuringAMergeFindsEveryPageOnce) {
    // Two merged segments and nine small ones: twelve parts over eight
    // connections, so that the one that asks the first merged segment
    // asks a small one after it, which the next run merges.
    Runs(0, 23);
    ASSERT_EQ(MergedSegments(), 2);
    ASSERT_EQ(Segments(), 11);
    std::string merged = std::to_string(
        Count("SELECT min(id) FROM corvanta.segments WHERE pages >= 20 AND id <> " + m_ballast));
    // The search stops at the first merged segment, which no merge reads.
    PgConnection holder(m_db);
    PgTransaction hold(holder);
    holder.Exec("LOCK TABLE corvanta.pages_" + merged + " IN ACCESS EXCLUSIVE MODE");
    auto searcher = OpenIndexStore(m_db, false);
    std::future<std::vector<std::string>> search = std::async(
        std::launch::async, [&] { return Hits(*searcher, "ledger", 1000); });
    bool searching = Until([&] { return Waits("relation"); });
    std::future<void> run = std::async(
        std::launch::async, [&] { Runs(23, 1); });
    bool mergedMeanwhile = Until([&] { return Segments() < 11; });
    // The old segments' tables go once the search is done (or would go now).
    Until([&] {
        return Waits("advisory") || run.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    hold.Commit();
    std::vector<std::string> hits = search.get();
    run.get();
    EXPECT_TRUE(searching);
    EXPECT_TRUE(mergedMeanwhile);
    EXPECT_EQ(hits.size(), 47u);
    EXPECT_EQ(std::set<std::string>(hits.begin(), hits.end()).size(), hits.size());
    EXPECT_EQ(Unlisted(), 0);
    EXPECT_EQ(Hits(*m_store, "ledger", 1000).size(), 50u);
}

} // namespace
} // namespace archivetest
