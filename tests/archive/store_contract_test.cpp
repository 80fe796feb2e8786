// The index stores' contract: a report stored whole and replaced whole,
// searches that fold case and accents and honour phrases, prefixes and
// operators, ranked hits with the words marked in the page's own spelling,
// stamps for the incremental run, statistics, and no half-written report
// visible to a search running beside a writer.

#include "tests/archive/store_contract.h"

#include "archive/open_store.h"
#include "archive/word_tokens.h"

#include <algorithm>
#include <atomic>
#include <thread>

using namespace archive;

namespace archivetest {

// The problem check comes before newIndex, so no index is named on a store that cannot be reached.
// GTEST_SKIP returns from here and the test body then does not run, so no test meets an empty
// m_db.
void StoreContract::SetUp() {
    if (std::string problem = GetParam().problem(); !problem.empty())
        GTEST_SKIP() << GetParam().name << " is not available: " << problem;
    m_db = GetParam().newIndex(m_folder.Path());
}

// Each call opens the same m_db anew, which lets a test hold a writer and a reader side by side.
// With create false it stands for a search, which must find an index already made.
std::unique_ptr<IndexStore> StoreContract::Open(bool create) const {
    return OpenIndexStore(m_db, create);
}

std::string PrintStoreKind(const testing::TestParamInfo<StoreKind>& info) {
    return info.param.name;
}

namespace {

// Pages are numbered from 1 and carry the word count that CountWords gives, so the totals in Stats
// can be worked out from the texts. The report starts undamaged: pageCount equals the pages given
// and lostPages is empty.
IndexedReport Report(const std::string& path, const std::vector<std::string>& pages,
                     FileStamp stamp = {1, 2, 3}) {
    IndexedReport report{path, stamp, int32_t(pages.size()), {}, {}};
    for (size_t i = 0; i < pages.size(); ++i)
        report.pages.push_back({int32_t(i + 1), pages[i], int64_t(CountWords(pages[i]))});
    return report;
}

// Hits as "PATH:PAGE", in rank order.
std::string Hits(IndexStore& store, const std::string& query, int limit = 50) {
    std::string text;
    for (const SearchHit& hit : store.Search(ParseSearchQuery(query), limit))
        text += (text.empty() ? "" : " ") + hit.path + ":" + std::to_string(hit.page);
    return text;
}

// For queries whose rank order is not under test. The last item has no space after it, so find
// gives npos, min turns that into the size, and at steps past the end to stop the loop. Paths must
// hold no spaces.
std::string Sorted(const std::string& hits) {
    std::vector<std::string> items;
    for (size_t at = 0; at < hits.size();) {
        size_t space = std::min(hits.find(' ', at), hits.size());
        items.push_back(hits.substr(at, space - at));
        at = space + 1;
    }
    std::sort(items.begin(), items.end());
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : " ") + item;
    return text;
}

// Five pages in two reports. Their word counts are 9, 6 and 2 for March and 5 and 4 for April, 26
// in all; the statistics test builds on these numbers, so a changed text changes its totals.
void StoreSample(IndexStore& store) {
    store.PutReport(
        Report("/a/march.qrp", {"Statement of March\nCustomer 00123 due on the 5th",
                                "Período de apuração\nStatement statement statement", "Invoice paid"}));
    store.PutReport(
        Report("/a/april.qrp", {"Statements of April\nCustomer 00456", "Invoice unpaid, due soon"}));
}

struct SearchCase {
    const char* query;
    const char* hits; // sorted "PATH:PAGE"
};

} // namespace

TEST_P(StoreContract, FindsWordsPhrasesPrefixesAndOperators) {
    auto store = Open();
    StoreSample(*store);
    // Words match whole: "statement" leaves out April's "Statements", which only the prefix
    // "statem*" finds, and NOT paid keeps the page that says "unpaid".
    const SearchCase cases[] = {
        {"statement", "/a/march.qrp:1 /a/march.qrp:2"},
        // Case and accents fold both ways.
        {"PERIODO", "/a/march.qrp:2"},
        {"apuração", "/a/march.qrp:2"},
        {"Apuracao", "/a/march.qrp:2"},
        {"statem*", "/a/april.qrp:1 /a/march.qrp:1 /a/march.qrp:2"},
        {"\"due on\"", "/a/march.qrp:1"},
        {"\"on due\"", ""},
        {"customer 00456", "/a/april.qrp:1"},
        {"00123 OR 00456", "/a/april.qrp:1 /a/march.qrp:1"},
        {"invoice NOT paid", "/a/april.qrp:2"},
        {"(paid OR unpaid) invoice", "/a/april.qrp:2 /a/march.qrp:3"},
        {"nowhere", ""},
    };
    for (const SearchCase& row : cases)
        EXPECT_EQ(Sorted(Hits(*store, row.query)), row.hits) << "query: " << row.query;
}

// A phrase is its words side by side on the page, whatever stands between
// them that is not a word (spaces, punctuation, a line break); a word that
// folds into several is the phrase of them.
TEST_P(StoreContract, PhrasesAreWordsSideBySide) {
    auto store = Open();
    store->PutReport(Report("/p/a.qrp", {"Invoice due on the 5th, C-0087 paid", "due\non time",
                                         "on due date; due soon", "Período de apuração"}));
    store->PutReport(Report("/p/b.qrp", {"due and on the list"}));
    const SearchCase cases[] = {
        {"\"due on\"", "/p/a.qrp:1 /p/a.qrp:2"},
        {"\"on due\"", "/p/a.qrp:3"},
        {"due on", "/p/a.qrp:1 /p/a.qrp:2 /p/a.qrp:3 /p/b.qrp:1"},
        {"\"due soon\"", "/p/a.qrp:3"},
        {"C-0087", "/p/a.qrp:1"},
        {"\"0087 c\"", ""},
        {"\"PERIODO DE apuracao\"", "/p/a.qrp:4"},
        {"due NOT \"due on\"", "/p/a.qrp:3 /p/b.qrp:1"},
        {"\"due on\" OR soon", "/p/a.qrp:1 /p/a.qrp:2 /p/a.qrp:3"},
        {"\"on the list\"", "/p/b.qrp:1"},
        {"\"the on\"", ""},
    };
    for (const SearchCase& row : cases)
        EXPECT_EQ(Sorted(Hits(*store, row.query)), row.hits) << "query: " << row.query;
}

// Both stores read pages and queries in the index's own words, so each query
// finds the same pages on both, as `find` finds them: places, dates, tax
// numbers and codes are words in a row; letters with digits fold their
// accents; letters with no accent to take off stay as they are; and a phrase
// is found past the places a PostgreSQL vector can hold.
TEST_P(StoreContract, EveryStoreFindsTheSameWords) {
    std::string filler;
    for (int i = 0; i < 16400; ++i)
        filler += i % 2 ? "lorem " : "ipsum ";
    auto store = Open();
    store->PutReport(
        Report("/p/words.qrp", {"Entrega em Fortaleza/CE em 12/07/2015\nRio de Janeiro/RJ",
                                "CNPJ 61.366.597/0001-05 pedido C-0087 total 1.234,56",
                                "Café2 Código123 1ª via", "Straße Øresund Æsir",
                                "the phrase before the limit " + filler + "the phrase after the limit"}));
    const SearchCase cases[] = {
        {"Fortaleza", "/p/words.qrp:1"},
        {"ce", "/p/words.qrp:1"},
        {"Fortaleza/CE", "/p/words.qrp:1"},
        {"janeiro/rj", "/p/words.qrp:1"},
        {"\"rio de janeiro\"", "/p/words.qrp:1"},
        {"12/07/2015", "/p/words.qrp:1"},
        {"07/2015", "/p/words.qrp:1"},
        {"2015", "/p/words.qrp:1"},
        {"07*", "/p/words.qrp:1"},
        {"61.366.597", "/p/words.qrp:2"},
        {"366", "/p/words.qrp:2"},
        {"0001", "/p/words.qrp:2"},
        {"0001-05", "/p/words.qrp:2"},
        {"C-0087", "/p/words.qrp:2"},
        {"0087", "/p/words.qrp:2"},
        {"00*", "/p/words.qrp:2"},
        {"1.234,56", "/p/words.qrp:2"},
        {"cafe2", "/p/words.qrp:3"},
        {"CAFÉ2", "/p/words.qrp:3"},
        {"codigo123", "/p/words.qrp:3"},
        {"1a", "/p/words.qrp:3"},
        {"straße", "/p/words.qrp:4"},
        {"strasse", ""},
        {"øresund", "/p/words.qrp:4"},
        {"oresund", ""},
        {"æsir", "/p/words.qrp:4"},
        {"aesir", ""},
        {"\"phrase before the limit\"", "/p/words.qrp:5"},
        {"\"phrase after the limit\"", "/p/words.qrp:5"},
        {"\"limit the phrase after\"", ""},
        {"limit NOT \"after the limit\"", ""},
        {"lorem NOT \"phrase after\"", ""},
        {"lorem NOT \"phrase ipsum\"", "/p/words.qrp:5"},
    };
    for (const SearchCase& row : cases)
        EXPECT_EQ(Sorted(Hits(*store, row.query)), row.hits) << "query: " << row.query;
}

// Words longer than an index may keep whole are still told apart.
TEST_P(StoreContract, FindsLongWordsWhole) {
    auto store = Open();
    std::string stem(300, 'x');
    store->PutReport(Report("/l/a.qrp", {"code " + stem + "a end", "code " + stem + "b"}));
    EXPECT_EQ(Hits(*store, stem + "A"), "/l/a.qrp:1");
    EXPECT_EQ(Hits(*store, "\"" + stem + "a end\""), "/l/a.qrp:1");
    EXPECT_EQ(Hits(*store, stem + "c"), "");
}

TEST_P(StoreContract, RanksAndMarksTheWordsFound) {
    auto store = Open();
    StoreSample(*store);
    // The page that says it three times comes first.
    EXPECT_EQ(Hits(*store, "statement"), "/a/march.qrp:2 /a/march.qrp:1");
    // The limit is applied after ranking, so a limit of one gives the best page and not the first
    // one stored.
    EXPECT_EQ(Hits(*store, "statement", 1), "/a/march.qrp:2");
    auto hits = store->Search(ParseSearchQuery("periodo"), 5);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NE(hits[0].snippet.find(std::string(1, HitStart) + "Período" + HitEnd), std::string::npos)
        << hits[0].snippet;
    EXPECT_EQ(hits[0].machine, store->Machine());
}

TEST_P(StoreContract, AReportIsReplacedWholeAndRemoved) {
    auto store = Open();
    StoreSample(*store);
    // One page takes the place of three. The old third page held "Invoice paid", so a store that
    // only overwrote page 1 would still find March under "invoice".
    store->PutReport(Report("/a/march.qrp", {"Statement of June"}, {9, 9, 9}));
    EXPECT_EQ(Hits(*store, "march"), "");
    EXPECT_EQ(Hits(*store, "june"), "/a/march.qrp:1");
    EXPECT_EQ(Hits(*store, "invoice"), "/a/april.qrp:2");
    auto known = store->KnownReports();
    ASSERT_EQ(known.size(), 2u);
    // The stamp is replaced along with the pages; a stale one would mislead the incremental run
    // about what is indexed.
    EXPECT_EQ(known["/a/march.qrp"], (FileStamp{9, 9, 9}));
    store->RemoveReport("/a/march.qrp");
    EXPECT_EQ(Hits(*store, "june"), "");
    EXPECT_EQ(store->KnownReports().size(), 1u);
    // Only April is left, with its two pages, so removal has to take the pages out of the counts
    // too.
    IndexStats stats = store->Stats();
    EXPECT_EQ(stats.reports, 1);
    EXPECT_EQ(stats.pages, 2);
}

TEST_P(StoreContract, StatsCountAndListTheDamaged) {
    auto store = Open();
    StoreSample(*store);
    // A report of four pages of which 1 and 3 could be read. The second stored page is renumbered
    // to 3, so its number differs from its place in the list.
    IndexedReport damaged = Report("/b/damaged.qrp", {"One", "Two"});
    damaged.pageCount = 4;
    damaged.lostPages = {2, 4};
    damaged.pages[1].number = 3;
    store->PutReport(damaged);
    store->RecordRun("indexed 3 reports");
    // Read through a second opening, so the figures must have reached the index itself and not
    // just the writer's memory.
    IndexStats stats = Open(false)->Stats();
    EXPECT_EQ(stats.reports, 3);
    // Pages stored are counted, not pageCount: 3 + 2 + 2 = 7, where the damaged report's claim of
    // four would give 9. The words are the sample's 26 plus "One" and "Two".
    EXPECT_EQ(stats.pages, 7);
    EXPECT_EQ(stats.words, 28);
    EXPECT_GT(stats.bytesOnDisk, 0);
    EXPECT_NE(stats.lastRun.find("UTC: indexed 3 reports"), std::string::npos) << stats.lastRun;
    ASSERT_EQ(stats.damaged.size(), 1u);
    EXPECT_EQ(stats.damaged[0].path, "/b/damaged.qrp");
    EXPECT_EQ(stats.damaged[0].lostPages, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(Hits(*store, "two"), "/b/damaged.qrp:3");
}

TEST_P(StoreContract, SearchingNeedsAnIndexMadeFirst) {
    try {
        Open(false);
        ADD_FAILURE() << "opened an index that was never made";
    } catch (const IndexError& error) {
        EXPECT_NE(std::string(error.what()).find("no index here yet; make one with qrptool index"),
                  std::string::npos)
            << error.what();
    }
    Open(true);
    EXPECT_NO_THROW(Open(true)); // made once, opened again as it is
    EXPECT_NO_THROW(Open(false));
}

// A searcher open across a whole run (at whose end the Xapian index
// compacts its shards into new folders) finds what the run stored.
TEST_P(StoreContract, ASearchOpenAcrossARunSeesItsReports) {
    auto writer = Open();
    writer->PutReport(Report("/r/first.qrp", {"alpha"}));
    writer->RecordRun("indexed 1 report");
    auto reader = Open(false);
    ASSERT_EQ(reader->Search(ParseSearchQuery("alpha"), 10).size(), 1u);
    for (int r = 0; r < 5; ++r)
        writer->PutReport(Report("/r/more-" + std::to_string(r) + ".qrp", {"alpha beta", "beta"}));
    writer->RecordRun("indexed 5 reports");
    EXPECT_EQ(reader->Search(ParseSearchQuery("alpha"), 100).size(), 6u);
    EXPECT_EQ(reader->Search(ParseSearchQuery("beta"), 100).size(), 10u);
    EXPECT_EQ(reader->Stats().reports, 6);
}

// A searcher beside a writer replacing a report again and again sees the
// report with all its pages every time: never half of them, never none.
TEST_P(StoreContract, ASearchNeverSeesAHalfWrittenReport) {
    constexpr int Pages = 12;
    auto writer = Open();
    std::vector<std::string> texts(Pages, "alpha beta");
    writer->PutReport(Report("/r/x.qrp", texts));
    writer->Commit();
    auto reader = Open(false);
    std::atomic<bool> done{false};
    std::thread writing([&] {
        for (int round = 0; round < 25; ++round) {
            std::vector<std::string> changed(Pages, "alpha round" + std::to_string(round));
            writer->PutReport(Report("/r/x.qrp", changed, {round, round, round}));
        }
        writer->Commit();
        done = true;
    });
    int searches = 0;
    while (!done || searches == 0) {
        ASSERT_EQ(reader->Search(ParseSearchQuery("alpha"), 100).size(), size_t(Pages));
        ++searches;
    }
    writing.join();
    EXPECT_EQ(reader->Search(ParseSearchQuery("round24"), 100).size(), size_t(Pages));
}

} // namespace archivetest
