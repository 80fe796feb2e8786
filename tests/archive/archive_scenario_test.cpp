// qrptool index and search end to end, on every store: a tree of reports
// (plain, compressed, damaged, one under another name, files that are not
// reports, a symlink loop) indexed, searched, changed and indexed again; and
// a run killed in the middle that the next run completes into the same index
// an uninterrupted run makes.

#include "tests/archive/archive_scenario.h"

#include "archive/open_store.h"
#include "tests/archive/archive_fixtures.h"
#include "tests/tools/tool_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace archive;

namespace archivetest {

namespace fs = std::filesystem;

tooltest::ToolRun ArchiveScenario::Qrptool(const std::string& args) const {
    return tooltest::RunQrptool(m_folder.Path(), args);
}

// The quotes keep a path with spaces together as one argument; m_db itself must hold no single
// quote.
std::string ArchiveScenario::Db() const {
    return "--db '" + m_db + "'";
}

// A final newline adds no empty entry and empty text gives an empty list, so the size is the
// number of hits when each hit takes one line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> SortedLines(const std::string& text) {
    auto lines = Lines(text);
    std::sort(lines.begin(), lines.end());
    return lines;
}

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The files and pages of the hits, sorted, from search output lines.
std::vector<std::string> HitPlaces(const std::string& out) {
    // Cuts each line before its second colon, so "/t/a.qrp:2: text" becomes "/t/a.qrp:2". The path
    // must hold no colon; a line with fewer than two colons is kept whole.
    std::vector<std::string> places;
    for (const std::string& line : Lines(out)) {
        size_t page = line.find(':');
        places.push_back(line.substr(0, line.find(':', page + 1)));
    }
    std::sort(places.begin(), places.end());
    return places;
}

// Keeps the pages in the order given, while HitPlaces sorts as text, so pass them in text order,
// where 10 comes before 2.
std::vector<std::string> Places(const std::string& tree, const std::string& report, std::vector<int> pages) {
    std::vector<std::string> places;
    for (int page : pages)
        places.push_back(tree + "/" + report + ":" + std::to_string(page));
    return places;
}

} // namespace

TEST_P(ArchiveScenario, IndexesSearchesAndFollowsChanges) {
    std::string tree = m_folder.File("tree");
    WriteStandardTree(tree);
    auto first = Qrptool("index " + Db() + " -j 2 tree");
    // The loop is reported (status 1) and the rest indexed.
    EXPECT_EQ(first.status, 1) << first.err;
    // The 11 pages are 3 of march, 3 of april, 2 of invoice-7 and the 3 left of damaged. The other
    // files are notes.txt and page.emf. The one problem is the loop, as the damaged report is
    // counted apart.
    EXPECT_EQ(first.out,
              "indexed 4 reports (11 pages), 0 unchanged, 0 removed, 2 other files, 1 damaged report, "
              "1 problem\n");
    EXPECT_TRUE(
        Contains(first.err, "qrptool: " + tree + "/invoices/loop: symlink loop: leads back to " + tree))
        << first.err;
    EXPECT_TRUE(Contains(first.err, "qrptool: " + tree +
                                        "/invoices/damaged.qrp: pages lost: 3 "
                                        "(the other pages are indexed)"))
        << first.err;

    // The query has no accent but must find "Período", which only page 2 of march carries; the
    // snippet brackets the word as the page spells it.
    auto accents = Qrptool("search " + Db() + " periodo");
    EXPECT_EQ(accents.status, 0) << accents.err;
    EXPECT_TRUE(accents.out.starts_with(tree + "/statements/march.qrp:2: ")) << accents.out;
    EXPECT_TRUE(Contains(accents.out, "[Período]")) << accents.out;
    EXPECT_EQ(Lines(accents.out).size(), 1u);

    struct Expected {
        std::string query;
        std::vector<std::string> places;
    };
    // Page 3 of the damaged report is missing from the expected places because its text is lost,
    // though StandardPage gave it the same words as the others.
    const Expected searches[] = {
        {"unpaid", Places(tree, "invoices/damaged.qrp", {1, 2, 4})},
        {"invoice-7 paid", Places(tree, "invoices/invoice-7.dat", {1, 2})},
        {"'\"statement of april\"'", Places(tree, "statements/april.qrp", {1, 2, 3})},
        {"'(march OR april)' page1",
         [&] {
             // april goes in before march because the hits it is compared with are sorted.
             auto both = Places(tree, "statements/april.qrp", {1});
             both.push_back(tree + "/statements/march.qrp:1");
             return both;
         }()},
    };
    for (const Expected& search : searches)
        EXPECT_EQ(HitPlaces(Qrptool("search " + Db() + " " + search.query).out), search.places)
            << search.query;
    // All 11 indexed pages carry the customer line, so a limit of 100 cuts nothing here, while the
    // next search gets 3 of its 11 possible hits.
    EXPECT_EQ(Lines(Qrptool("search " + Db() + " --limit 100 'statem*' 00123").out).size(), 11u);
    EXPECT_EQ(Lines(Qrptool("search " + Db() + " --limit 3 customer").out).size(), 3u);

    // The word is on pages 1, 2 and 4 of the damaged report, and excluding page4 leaves two hits,
    // each a JSON object on its own line.
    auto json = Qrptool("search " + Db() + " --json reminder NOT page4");
    auto jsonLines = Lines(json.out);
    ASSERT_EQ(jsonLines.size(), 2u) << json.out;
    QJsonObject hit = QJsonDocument::fromJson(QByteArray::fromStdString(jsonLines[0])).object();
    EXPECT_EQ(hit["file"].toString().toStdString(), tree + "/invoices/damaged.qrp");
    EXPECT_EQ(hit["machine"].toString().toStdString(), MachineName());
    EXPECT_EQ(hit["found"].toArray().at(0).toString(), "reminder");
    EXPECT_TRUE(hit["snippet"].toString().contains("Invoice unpaid reminder"));

    auto none = Qrptool("search " + Db() + " zebra");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    auto malformed = Qrptool("search " + Db() + " 'customer OR'");
    EXPECT_EQ(malformed.status, 2);
    EXPECT_EQ(malformed.err, "qrptool: malformed query: the query ends where a word was expected\n");

    auto stats = Qrptool("index --stats " + Db());
    EXPECT_EQ(stats.status, 0) << stats.err;
    // The leading newline ties each text to the start of a line, so "reports: 4" cannot be met
    // inside "damaged reports: 4".
    for (const char* line : {"\nreports: 4\n", "\npages: 11\n", "\ndamaged reports: 1\n", "\nlast run: "})
        EXPECT_TRUE(Contains(stats.out, line)) << line << " in\n" << stats.out;
    EXPECT_TRUE(Contains(stats.out, "  " + tree + "/invoices/damaged.qrp: pages lost: 3\n")) << stats.out;

    // A changed report (new text, new size), one gone, one new, one no
    // longer a report.
    std::vector<PageLines> may = {{"Statement of May"}, {"Statement of May, page two"}};
    qrvtest::WriteFile(tree + "/statements/april.qrp", TextReport(may));
    fs::remove(tree + "/invoices/invoice-7.dat");
    fs::create_directories(tree + "/later");
    qrvtest::WriteFile(tree + "/later/new.qrp", TextReport({{"A new report about zebras"}}, true));
    qrvtest::WriteFile(tree + "/invoices/damaged.qrp", {'g', 'o', 'n', 'e'});
    auto second = Qrptool("index " + Db() + " tree");
    // Indexed are april with 2 pages and new with 1; march is unchanged. invoice-7.dat is gone and
    // damaged.qrp no longer holds a report, which makes 2 removed, and damaged.qrp joins notes.txt
    // and page.emf as the third other file.
    EXPECT_EQ(second.out, "indexed 2 reports (3 pages), 1 unchanged, 2 removed, 3 other files, 1 problem\n");
    EXPECT_EQ(HitPlaces(Qrptool("search " + Db() + " may").out),
              Places(tree, "statements/april.qrp", {1, 2}));
    // The file is still named april.qrp, so no output means that its old text has left the index
    // and that its name does not count as text.
    EXPECT_EQ(Qrptool("search " + Db() + " april").out, "");
    EXPECT_EQ(Qrptool("search " + Db() + " unpaid").status, 1);
    EXPECT_EQ(HitPlaces(Qrptool("search " + Db() + " zebras").out), Places(tree, "later/new.qrp", {1}));

    // These two folders hold march, april and new but not the loop, so this run ends with status
    // 0.
    auto third = Qrptool("index " + Db() + " tree/statements tree/later");
    EXPECT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(third.out, "indexed 0 reports (0 pages), 3 unchanged, 0 removed, 0 other files\n");
}

TEST_P(ArchiveScenario, UsageAndMissingIndexAreReportedInWords) {
    EXPECT_EQ(Qrptool("index " + Db()).status, 2);
    EXPECT_EQ(Qrptool("index --stats " + Db() + " tree").status, 2);
    EXPECT_EQ(Qrptool("index -j 0 " + Db() + " tree").status, 2);
    EXPECT_EQ(Qrptool("search --limit x " + Db() + " a").status, 2);
    // As grep: 1 is "nothing found", 2 an index that cannot be read.
    auto missing = Qrptool("search " + Db() + " anything");
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(Contains(missing.err, "no index here yet; make one with qrptool index")) << missing.err;
}

// Reports enough to be killed in the middle of: each page names its report
// and page and carries words shared by all.
void WriteLargeTree(const std::string& tree, int reports, int pages) {
    fs::create_directories(tree);
    // The remainder spreads the reports over customers 00100 to 00106. The totals line names the
    // following page, so p5 is found on page 4 as well as on page 5.
    for (int r = 0; r < reports; ++r) {
        std::vector<PageLines> texts;
        for (int n = 1; n <= pages; ++n)
            texts.push_back({"Archive report r" + std::to_string(r) + " page p" + std::to_string(n),
                             "Customer 00" + std::to_string(100 + r % 7) + " statement of account",
                             "Totals carried forward to page p" + std::to_string(n + 1)});
        qrvtest::WriteFile(tree + "/report-" + std::to_string(r) + ".qrp", TextReport(texts, r % 2 == 1));
    }
}

pid_t StartQrptool(const std::vector<std::string>& args, const std::string& folder) {
    std::fflush(nullptr); // the child must not write our buffered output again
    pid_t child = fork();
    if (child == 0) {
        // The child leaves through _exit, which skips the exit handlers it inherited from the test
        // program.
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        // The pointers lead into args, which stays alive until execv replaces the process. No
        // shell reads these arguments, so a path goes in without quotes.
        std::vector<char*> argv = {const_cast<char*>(QRPTOOL_PATH)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(QRPTOOL_PATH, argv.data());
        // Reached only when execv fails, since it does not return on success.
        _exit(127);
    }
    return child;
}

// Opens the store anew on each call, so a caller that polls sees what another process has stored
// since. Any IndexError counts as 0 reports, not only that of an index still to be made.
int64_t StoredReports(const std::string& db) {
    try {
        return OpenIndexStore(db, false)->Stats().reports;
    } catch (const IndexError&) {
        return 0; // not made yet
    }
}

TEST_P(ArchiveScenario, AKilledRunIsCompletedByTheNext) {
    constexpr int Reports = 60;
    WriteLargeTree(m_folder.File("tree"), Reports, 12);
    pid_t run = StartQrptool({"index", "--db", m_db, "-j", "1", "tree"}, m_folder.Path());
    // A failed fork gives -1, and kill with -1 would signal every process the test has permission
    // to reach, so the test must stop here.
    ASSERT_GT(run, 0);
    int64_t stored = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits until three reports are stored, so that the kill lands on a run with work both done
    // and left. The deadline ends the wait if the run makes no progress.
    while ((stored = StoredReports(m_db)) < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    kill(run, SIGKILL);
    int status = 0;
    // Until this call the child keeps its pid even if it has already ended, so the kill cannot hit
    // another process. A run that finished first shows a normal exit in status.
    waitpid(run, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be killed";
    // Counted again because the run may have stored more between the last poll and its death. With
    // 5 stored, the next run has to index 60 - 5 = 55.
    int64_t afterKill = StoredReports(m_db);
    EXPECT_GE(afterKill, 3);
    EXPECT_LT(afterKill, Reports);

    auto resumed = Qrptool("index " + Db() + " tree");
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_TRUE(resumed.out.starts_with("indexed " + std::to_string(Reports - afterKill) + " reports"))
        << resumed.out << " after " << afterKill;

    // A second index of the same tree, made in one run, is the measure for the resumed one.
    std::string whole = GetParam().newIndex(m_folder.Path());
    ASSERT_EQ(Qrptool("index --db '" + whole + "' tree").status, 0);
    // The tree has 60 * 12 = 720 pages, so the limit of 10000 cuts nothing and whole results are
    // compared. Customer 00103, for one, belongs to the 9 reports whose number leaves 3 when
    // divided by 7, which is 108 pages.
    for (const char* query :
         {"customer", "00103 statement", "'\"carried forward\"' p5", "r1* NOT p2", "r17"}) {
        auto a = Qrptool("search " + Db() + " --json --limit 10000 " + query);
        auto b = Qrptool("search --db '" + whole + "' --json --limit 10000 " + query);
        // Sorted, so that the two indexes may return equal hits in a different order.
        EXPECT_EQ(SortedLines(a.out), SortedLines(b.out)) << query;
        // Without this, two searches that both failed or found nothing would compare as equal.
        EXPECT_EQ(a.status, 0) << query;
    }
    auto statsA = OpenIndexStore(m_db, false)->Stats();
    auto statsB = OpenIndexStore(whole, false)->Stats();
    EXPECT_EQ(statsA.reports, Reports);
    // A report left half stored or stored twice by the killed run would show in these totals even
    // where the queries miss it.
    EXPECT_EQ(statsA.pages, statsB.pages);
    EXPECT_EQ(statsA.words, statsB.words);
}

} // namespace archivetest

namespace archivetest {

namespace {

// Three reports, each with a word of its own and one they share.
void WriteThreeReports(const std::string& tree) {
    fs::create_directories(tree);
    // Only the first page has the shared word and the report's own word, so a search for "shared"
    // gives one hit per report, not one per page.
    for (const char* name : {"a", "b", "c"})
        qrvtest::WriteFile(
            tree + "/" + name + ".qrp",
            TextReport({{std::string("Ledger word") + name, "shared entry"}, {"second page"}}));
}

} // namespace

// A root that is not there (a share not mounted, a mistyped name in a cron
// job) takes nothing out of the index; the run says so and fails.
TEST_P(ArchiveScenario, AMissingRootKeepsItsReports) {
    std::string tree = m_folder.File("tree");
    WriteThreeReports(tree);
    ASSERT_EQ(Qrptool("index " + Db() + " tree").status, 0);
    fs::rename(tree, m_folder.File("away"));
    auto missing = Qrptool("index " + Db() + " tree");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "indexed 0 reports (0 pages), 0 unchanged, 0 removed, 0 other files, 1 problem\n");
    EXPECT_EQ(missing.err,
              "qrptool: " + tree + ": No such file or directory (what was indexed there stays indexed)\n");
    EXPECT_EQ(Lines(Qrptool("search " + Db() + " shared").out).size(), 3u);
    // Moving the folder back leaves the files in it as they were, so the run finds all three
    // unchanged and reads none again.
    fs::rename(m_folder.File("away"), tree);
    EXPECT_EQ(Qrptool("index " + Db() + " tree").out,
              "indexed 0 reports (0 pages), 3 unchanged, 0 removed, 0 other files\n");
}

// The store failing on one report (a full disk, the server cutting the
// session) is reported against that report; the others are stored, the
// index holds no part of the one that failed, and the next run stores it.
TEST_P(ArchiveScenario, AReportTheStoreFailsOnIsReportedAndTheRunGoesOn) {
    std::string tree = m_folder.File("tree");
    WriteThreeReports(tree);
    for (const StoreFailure& failure : GetParam().failures) {
        SCOPED_TRACE(failure.name);
        // A new index for each failure, so that reports stored in one round cannot count as
        // unchanged in the next.
        std::string db = GetParam().newIndex(m_folder.Path());
        // The index is made first and the failure installed after it, so the run meets the failure
        // at b.qrp and not while making the index.
        OpenIndexStore(db, true);
        failure.install(db, "b.qrp");
        auto run = Qrptool("index --db '" + db + "' -j 2 tree");
        EXPECT_EQ(run.status, 1) << run.err;
        // The reports a and c, with two pages each, make the 4 pages.
        EXPECT_EQ(run.out, "indexed 2 reports (4 pages), 0 unchanged, 0 removed, 0 other files, 1 problem\n");
        EXPECT_TRUE(Contains(run.err, "qrptool: " + tree + "/b.qrp: not indexed: ")) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        auto store = OpenIndexStore(db, false);
        EXPECT_EQ(store->Stats().reports, 2);
        EXPECT_EQ(store->Stats().pages, 4);
        EXPECT_EQ(store->Search(ParseSearchQuery("shared"), 10).size(), 2u);
        // The word stands only in b.qrp, so a hit here would be a part of the failed report left
        // behind.
        EXPECT_TRUE(store->Search(ParseSearchQuery("wordb"), 10).empty());
    }
}

// A file name that is not UTF-8 (copied from an old Windows share, in
// Latin-1) is indexed, found with its exact bytes, and opens.
TEST_P(ArchiveScenario, ANameThatIsNotUtf8IsFoundAndOpens) {
    std::string tree = m_folder.File("tree");
    WriteThreeReports(tree);
    // The bytes f3 and e7 are ó and ç in Latin-1; followed by plain letters they are not valid
    // UTF-8. Each escape ends where it should because r and o are not hex digits.
    std::string latin1 = tree + "/Relat\xf3rio de mar\xe7o.qrp";
    fs::rename(tree + "/b.qrp", latin1);
    auto run = Qrptool("index " + Db() + " tree");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "indexed 3 reports (6 pages), 0 unchanged, 0 removed, 0 other files\n");
    // This store stays open while later runs change the index from another process, and the last
    // search below must see the removal through it.
    auto store = OpenIndexStore(m_db, false);
    auto hits = store->Search(ParseSearchQuery("wordb"), 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].path, latin1);
    EXPECT_TRUE(fs::exists(hits[0].path));
    // The path has to come back from the index byte for byte, or the next run would take the file
    // for a new one and the stored one for removed.
    EXPECT_EQ(store->KnownReports().count(latin1), 1u);
    EXPECT_EQ(Qrptool("index " + Db() + " tree").out,
              "indexed 0 reports (0 pages), 3 unchanged, 0 removed, 0 other files\n");
    fs::remove(latin1);
    EXPECT_EQ(Qrptool("index " + Db() + " tree").out,
              "indexed 0 reports (0 pages), 2 unchanged, 1 removed, 0 other files\n");
    EXPECT_TRUE(store->Search(ParseSearchQuery("wordb"), 10).empty());
}

} // namespace archivetest
