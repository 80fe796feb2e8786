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

    int64_t Count(const std::string& sql) {
        PgConnection connection(m_db);
        return connection.Exec(sql).Int(0, 0);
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
    std::string plain = SharedPgServer().NewDatabase();
    std::string name = plain.substr(plain.find(":///") + 4, plain.find('?') - plain.find(":///") - 4);
    PgExecute(plain,
              "DO $$ BEGIN CREATE ROLE clerk LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$; "
              "GRANT CREATE ON DATABASE " +
                  name + " TO clerk");
    auto gin = OpenIndexStore(plain.replace(plain.find("user=postgres"), 13, "user=clerk"), true);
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

} // namespace
} // namespace archivetest
