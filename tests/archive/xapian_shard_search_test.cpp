// The shards of a Xapian index searched one by one, side by side: the best
// pages, their weights (to the last bit) and their order, ties included, are
// those of one Xapian::Database holding every shard ranked with BM25 there.
// The fixture's shards differ in size and in how often each word is on
// their pages, so a shard weighing terms by its own statistics ranks
// otherwise; the same pages stand in several shards, so weights tie.

#include "archive/global_bm25_weight.h"
#include "archive/xapian_shard_search.h"
#include "tests/support/qrp_builder.h"

#include <gtest/gtest.h>

#include <xapian.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace archivetest {
namespace {

constexpr int Words = 40;

std::string Word(int n) {
    return "w" + std::to_string(n);
}

// Words drawn with the smaller numbers the more often, more so in the later
// shards; pages of 5 to 200 words.
std::vector<std::string> PageWords(std::mt19937& random, size_t shard) {
    std::vector<std::string> words(5 + random() % 196);
    for (std::string& word : words) {
        int n = int(random() % Words);
        for (size_t skew = 0; skew <= shard; ++skew)
            n = std::min(n, int(random() % Words));
        word = Word(n);
    }
    return words;
}

class ShardSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new qrvtest::TempFolder;
        s_shards = new std::vector<Xapian::Database>;
        s_all = new Xapian::Database;
        std::mt19937 random(7);
        std::vector<std::vector<std::string>> repeated; // pages that every shard holds
        for (int page = 0; page < 5; ++page)
            repeated.push_back(PageWords(random, 0));
        for (size_t shard = 0; shard < 4; ++shard) {
            std::string folder = s_folder->File("shard-" + std::to_string(shard));
            Xapian::WritableDatabase db(folder, Xapian::DB_CREATE | Xapian::DB_BACKEND_GLASS);
            std::vector<std::vector<std::string>> pages(repeated);
            for (size_t page = 0; page < 60 + 50 * shard; ++page)
                pages.push_back(PageWords(random, shard));
            for (size_t page = 0; page < pages.size(); ++page) {
                Xapian::Document document;
                for (const std::string& word : pages[page])
                    document.add_term(word);
                document.set_data(std::to_string(page) + " " + std::to_string(shard));
                db.add_document(document);
            }
            db.commit();
            s_shards->emplace_back(folder);
            s_all->add_database(s_shards->back());
        }
    }
    static void TearDownTestSuite() {
        delete s_all;
        delete s_shards;
        delete s_folder;
    }

    static qrvtest::TempFolder* s_folder;
    static std::vector<Xapian::Database>* s_shards;
    static Xapian::Database* s_all;
};

qrvtest::TempFolder* ShardSearch::s_folder = nullptr;
std::vector<Xapian::Database>* ShardSearch::s_shards = nullptr;
Xapian::Database* ShardSearch::s_all = nullptr;

// Keeps the pages whose number in their shard is a multiple of `of`.
class PagesNumbered : public Xapian::MatchDecider {
public:
    explicit PagesNumbered(int of) : m_of(of) {}
    bool operator()(const Xapian::Document& page) const override {
        return std::stoi(page.get_data()) % m_of == 0;
    }

private:
    int m_of;
};

// As PagesNumbered, told the shard of each page, which must be the page's.
class KeptNumbered : public archive::PageKeeper {
public:
    explicit KeptNumbered(int of) : m_numbered(of) {}
    bool operator()(size_t shard, const Xapian::Document& page) const override {
        const std::string data = page.get_data();
        EXPECT_EQ(data.substr(data.find(' ') + 1), std::to_string(shard)) << "page " << data;
        return m_numbered(page);
    }

private:
    PagesNumbered m_numbered;
};

struct SearchCase {
    const char* name;
    Xapian::Query query;
    Xapian::doccount limit;
    // The search keeps the pages numbered by keptEvery (all for 0), found
    // among those numbered by cheaplyKeptEvery, when not 0, as a cheap check.
    int keptEvery;
    int cheaplyKeptEvery;
    // The pages read from which the shards are searched side by side.
    uint64_t threadsFrom = 0;
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << c.name;
}

using Q = Xapian::Query;

Q AllOf(const std::vector<Q>& queries) {
    return Q(Q::OP_AND, queries.begin(), queries.end());
}

class ShardSearchRanking : public ShardSearch, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ShardSearchRanking, IsThatOfAllShardsAsOne) {
    const SearchCase& c = GetParam();
    PagesNumbered cheaplyKept(c.cheaplyKeptEvery), numbered(c.keptEvery);
    KeptNumbered kept(c.keptEvery);
    archive::PageCheck check{c.cheaplyKeptEvery ? &cheaplyKept : nullptr, c.keptEvery ? &kept : nullptr};
    Xapian::Enquire enquire(*s_all);
    enquire.set_query(c.query);
    enquire.set_weighting_scheme(archive::Bm25());
    Xapian::MSet expected = enquire.get_mset(0, c.limit, 0, nullptr, c.keptEvery ? &numbered : nullptr);
    ASSERT_GT(expected.size(), 0u);

    std::vector<archive::RankedPage> found =
        archive::BestPages(*s_shards, *s_all, c.query, c.limit, check, c.threadsFrom);
    ASSERT_EQ(found.size(), expected.size());
    size_t rank = 0;
    for (auto it = expected.begin(); it != expected.end(); ++it, ++rank) {
        SCOPED_TRACE("rank " + std::to_string(rank));
        EXPECT_EQ(found[rank].shard, (*it - 1) % 4);
        EXPECT_EQ(found[rank].docid, (*it - 1) / 4 + 1);
        EXPECT_EQ(found[rank].weight, it.get_weight());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Queries, ShardSearchRanking,
    ::testing::Values(
        SearchCase{"FrequentWord", Q(Word(0)), 10, 0, 0}, SearchCase{"RareWord", Q(Word(35)), 10, 0, 0},
        SearchCase{"TwoWords", Q(Q::OP_AND, Q(Word(1)), Q(Word(6))), 10, 0, 0},
        SearchCase{"ThreeWords", AllOf({Q(Word(2)), Q(Word(9)), Q(Word(4))}), 10, 0, 0},
        SearchCase{"EitherWord", Q(Q::OP_OR, Q(Word(3)), Q(Word(20))), 10, 0, 0},
        SearchCase{"WordNotAnother", Q(Q::OP_AND_NOT, Q(Word(0)), Q(Word(12))), 10, 0, 0},
        SearchCase{"SameWordTwice", Q(Q::OP_AND, Q(Word(5)), Q(Word(5))), 10, 0, 0},
        SearchCase{"EveryPageOfAWord", Q(Q::OP_OR, Q(Word(2)), Q(Word(30))), 2000, 0, 0},
        SearchCase{"TwoWordsOnPagesKept", Q(Q::OP_AND, Q(Word(1)), Q(Word(6))), 10, 2, 0},
        SearchCase{"OnPagesKeptAfterACheapCheck", Q(Q::OP_OR, Q(Word(1)), Q(Word(6))), 10, 4, 2},
        SearchCase{"OnPagesKeptAfterACheapCheckManyRounds", Q(Q::OP_OR, Q(Word(1)), Q(Word(6))), 2, 64, 2},
        SearchCase{"WildcardOnPagesKeptAfterACheapCheck", Q(Q::OP_WILDCARD, "w1"), 30, 4, 2},
        SearchCase{"Wildcard", Q(Q::OP_WILDCARD, "w1"), 10, 0, 0},
        SearchCase{"FewPagesOnPagesKeptAfterACheapCheck", Q(Q::OP_OR, Q(Word(1)), Q(Word(6))), 10, 4, 2,
                   archive::PostingsWorthThreads}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// Pages that stand alike in every shard weigh the same: the database of
// them all ranks them by docid, so they come shard by shard.
TEST_F(ShardSearch, PagesOfEqualWeightComeAsInAllShards) {
    std::vector<archive::RankedPage> found =
        archive::BestPages(*s_shards, *s_all, Q(Q::OP_OR, Q(Word(0)), Q(Word(1))), 2000, {}, 0);
    size_t ties = 0;
    for (size_t i = 1; i < found.size(); ++i)
        ties += found[i].weight == found[i - 1].weight && found[i].shard != found[i - 1].shard;
    EXPECT_GT(ties, 0u);
}

} // namespace
} // namespace archivetest
