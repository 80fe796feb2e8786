// archive_bench [PAGES [STORES [WORKERS]]]: the archive index on the corpus
// of bench/archive/archive_corpus.h, PAGES pages (default 100,000) in reports
// of 100 pages, made by make-archive-corpus into
// /var/tmp/corvanta-archive-corpus-PAGES unless it is there already. For each
// store of STORES (default "xapian,sqlite,postgresql"; PostgreSQL on a
// server of the benchmark's own, the tests' helper) and each count of
// WORKERS (default "1,2,4"): `qrptool index -j N` into a new index, in pages
// per second, and the index's bytes per page. Then, on the last index of
// each store, `qrptool search` end to end, warm, with the default limit: the
// median and 95th percentile of 30 queries of each kind (kinds by the share
// of pages their words are on, from the corpus's words.tsv), and for each
// store after the first how many queries found the same best ten pages as
// the first store did. QRPTOOL=PATH in the environment measures another
// qrptool (one built from an earlier version, say) with the same corpus, and
// QRPTOOL_SQLITE=PATH (or _XAPIAN, _POSTGRESQL) another for one store only.
// ARCHIVE_BENCH_INDEX=DB searches the existing index DB (left as it is) and
// indexes nothing: each name of STORES is then a label for a qrptool,
// QRPTOOL_LABEL=PATH (the one built when unset), so that two versions can be
// timed on one big index in one run: QRPTOOL_BEFORE=OLD archive_bench
// 1000000 before,after.

#include "archive/open_store.h"
#include "bench/archive/archive_corpus.h"
#include "tests/archive/pg_test_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Part of the line Corpus compares with the marker, so changing it makes an existing corpus be
// written again.
constexpr int PagesPerReport = 100;
constexpr size_t QueriesPerKind = 30;

// The variable for one store wins over the general QRPTOOL, and one set to an empty text counts as
// unset. For "sqlite" the order is QRPTOOL_SQLITE, QRPTOOL, then the path built in.
std::string Qrptool(std::string store) {
    std::transform(store.begin(), store.end(), store.begin(), [](char c) { return char(std::toupper(c)); });
    for (std::string name : {"QRPTOOL_" + store, std::string("QRPTOOL")})
        if (const char* other = std::getenv(name.c_str()); other && other[0])
            return other;
    return QRPTOOL_PATH;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Runs program with args; its standard output, or nothing when output is null.
int Run(const std::vector<std::string>& args, std::string* output = nullptr) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    // Text still buffered here is written before the fork, so that the child does not start with a
    // copy of it in its own buffers.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        // execv does no search along PATH, so args[0] has to be a path to the program. It returns
        // only when it fails; _exit then leaves without running the parent's exit handlers in the
        // child.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent's copy of the write end must go before reading: while it is open, read would not
    // see the end of the output and the loop would wait for ever.
    close(pipeEnds[1]);
    char buffer[65536];
    // The pipe is drained even when nobody wants the output, since a child writing into a full
    // pipe would block and not exit.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        if (output)
            output->append(buffer, size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and gives -1, which callers treat like any other
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Corpus(int64_t pages) {
    std::string folder = "/var/tmp/corvanta-archive-corpus-" + std::to_string(pages);
    // The count is rounded down to whole reports: 250 pages give "2 reports of 100 pages". A
    // folder is used again only if the first line of its corpus.txt is exactly this text.
    std::string expected =
        std::to_string(pages / PagesPerReport) + " reports of " + std::to_string(PagesPerReport) + " pages";
    std::ifstream marker(folder + "/corpus.txt");
    std::string line;
    if (std::getline(marker, line) && line == expected)
        return folder;
    std::printf("writing the corpus into %s\n", folder.c_str());
    std::fflush(stdout);
    auto start = Clock::now();
    if (Run({MAKE_CORPUS_PATH, folder, std::to_string(pages / PagesPerReport), std::to_string(PagesPerReport),
             "4"}) != 0)
        throw std::runtime_error("make-archive-corpus failed");
    std::printf("corpus written in %.0f s\n", Seconds(start));
    return folder;
}

struct WordPages {
    std::string word;
    int64_t pages;
};

std::vector<WordPages> ReadWords(const std::string& corpus) {
    std::ifstream in(corpus + "/words.tsv");
    std::vector<WordPages> words;
    std::string word;
    int64_t pages = 0;
    // Each line is a word, a tab and a number; ignore() takes the line's end, which would
    // otherwise begin the next word. Reading stops quietly at the first line of another form.
    while (std::getline(in, word, '\t') && in >> pages && in.ignore())
        words.push_back({word, pages});
    return words;
}

// A word to search for: two characters at least, not only digits.
bool IsQueryWord(const std::string& word) {
    return word.size() >= 2 && std::any_of(
                                   word.begin(), word.end(), [](char c) { return !(c >= '0' && c <= '9'); });
}

// The words with a letter on a share of the pages in [low, high), most
// frequent first.
std::vector<std::string> Band(const std::vector<WordPages>& words, int64_t pages, double low, double high) {
    std::vector<std::string> band;
    // The order is that of words.tsv, so "most frequent first" rests on the file being sorted that
    // way. The lower bound is at least one page and the upper at least two, so even a small corpus
    // can have rare words: with 100 pages and high 0.001 the limit of 0.1 is raised to 2, letting
    // in words on one page.
    for (const WordPages& w : words)
        if (IsQueryWord(w.word) && w.pages >= std::max<int64_t>(1, int64_t(low * double(pages))) &&
            double(w.pages) < std::max(high * double(pages), 2.0))
            band.push_back(w.word);
    return band;
}

// count items of band, spread over it.
std::vector<std::string> Spread(const std::vector<std::string>& band, size_t count, size_t offset = 0) {
    std::vector<std::string> picked;
    // Steps evenly through the band and wraps at its end. Of 300 words, a count of 30 takes
    // numbers 0, 10, 20 and so on to 290, and offset 1 takes 1, 11, 21. A band shorter than count
    // gives repeated words, an empty one gives nothing.
    for (size_t i = 0; i < count && !band.empty(); ++i)
        picked.push_back(band[(offset + i * std::max<size_t>(1, band.size() / count)) % band.size()]);
    return picked;
}

// Phrases of two frequent words that stand side by side on corpus pages.
std::vector<std::string> FrequentPhrases(const std::set<std::string>& frequent, int reports) {
    std::vector<std::string> phrases;
    std::set<std::string> seen;
    // Samples every seventh report and pages 1, 14, 27 up to 92, eight in a report, and takes at
    // most one new phrase from each page. Thirty phrases therefore need at least four sampled
    // reports; a small corpus gives fewer.
    for (int report = 0; report < reports && phrases.size() < QueriesPerKind; report += 7)
        for (int page = 1; page <= PagesPerReport && phrases.size() < QueriesPerKind; page += 13) {
            std::vector<std::string> words;
            // The page text is made again instead of being read from the reports. The page count
            // must be the one the corpus was written with, as it is part of the text.
            for (const std::string& line : archivebench::CorpusPageLines(report, page, PagesPerReport)) {
                std::istringstream split(line);
                for (std::string word; split >> word;)
                    words.push_back(word);
            }
            for (size_t i = 0; i + 1 < words.size(); ++i)
                if (frequent.contains(words[i]) && frequent.contains(words[i + 1]) &&
                    words[i] != words[i + 1] && seen.insert(words[i] + " " + words[i + 1]).second) {
                    phrases.push_back("\"" + words[i] + " " + words[i + 1] + "\"");
                    break;
                }
        }
    return phrases;
}

struct QueryKind {
    std::string name;
    std::vector<std::string> queries;
};

std::vector<QueryKind> QueryKinds(const std::vector<WordPages>& words, int64_t pages) {
    // The limits are shares of the pages, with the upper one excluded: 1.01 lets in words that are
    // on every page. For 100,000 pages the middle band is 1,000 up to but not including 10,000
    // pages.
    std::vector<std::string> frequent = Band(words, pages, 0.5, 1.01);
    std::vector<std::string> common = Band(words, pages, 0.2, 1.01);
    std::vector<std::string> middle = Band(words, pages, 0.01, 0.1);
    std::vector<std::string> rare = Band(words, pages, 0.0, 0.001);
    // Turned round so that Spread begins with the rarest words.
    std::reverse(rare.begin(), rare.end());
    std::vector<std::string> some = Band(words, pages, 0.05, 0.5);
    std::vector<QueryKind> kinds(9);
    kinds[0].name = "a word on >50 % of pages";
    kinds[0].queries = Spread(frequent, QueriesPerKind);
    kinds[1].name = "two such words (AND)";
    kinds[2].name = "phrase of frequent words";
    kinds[2].queries = FrequentPhrases(std::set(common.begin(), common.end()), int(pages / PagesPerReport));
    kinds[3].name = "prefix abc*";
    kinds[4].name = "common word NOT another";
    std::set<std::string> prefixes;
    // The third byte has to be ASCII so that the cut after three bytes does not split a UTF-8
    // character: "crédito" is passed over because its é begins there. The insert comes before the
    // size check, so the 31st distinct prefix enters the set but makes no query, and nor does any
    // later one.
    for (const std::string& word : common)
        if (word.size() >= 3 && word.find_first_of("0123456789") == std::string::npos &&
            static_cast<unsigned char>(word[2]) < 0x80 && prefixes.insert(word.substr(0, 3)).second &&
            prefixes.size() <= QueriesPerKind)
            kinds[3].queries.push_back(word.substr(0, 3) + "*");
    for (size_t i = 0; i < QueriesPerKind && frequent.size() > 1; ++i) {
        const std::string& a = frequent[i % frequent.size()];
        // Each full round over the words moves the partner one further, so the same pair does not
        // come back at once. With 6 words, i = 0 pairs word 0 with word 1, and i = 6 pairs word 0
        // with word (6 + 1 + 1) % 6 = 2.
        const std::string& b = frequent[(i + 1 + i / frequent.size()) % frequent.size()];
        kinds[1].queries.push_back(a + " " + b);
        kinds[4].queries.push_back(a + " NOT " + b);
    }
    kinds[5].name = "mid-frequency word (1-10 %)";
    kinds[5].queries = Spread(middle, QueriesPerKind);
    kinds[6].name = "rare word (<0.1 %)";
    kinds[6].queries = Spread(rare, QueriesPerKind);
    kinds[7].name = "three words (5-50 % each)";
    kinds[8].name = "OR of two mid-frequency words";
    std::vector<std::string> a = Spread(some, QueriesPerKind), b = Spread(some, QueriesPerKind, 1),
                             c = Spread(some, QueriesPerKind, 2), m = Spread(middle, QueriesPerKind, 1);
    // The shifts join words from distant parts of the band instead of neighbours of like
    // frequency. With 600 words the step is 20, and the first query takes numbers 0, 1 + 7 * 20 =
    // 141 and 2 + 13 * 20 = 262.
    for (size_t i = 0; i < a.size(); ++i)
        kinds[7].queries.push_back(a[i] + " " + b[(i + 7) % b.size()] + " " + c[(i + 13) % c.size()]);
    for (size_t i = 0; i < m.size(); ++i)
        kinds[8].queries.push_back(middle[i % middle.size()] + " OR " + m[(i + 11) % m.size()]);
    return kinds;
}

struct StoreIndex {
    std::string name;
    std::string db;
};

// Gives the place for a new index, not the index itself. The process id and worker count in the
// path keep runs and counts apart. Any name but xapian and sqlite is taken to mean PostgreSQL, and
// an empty result says that its server is not running.
std::string NewIndex(const std::string& store, int workers, archivetest::PgTestServer& server) {
    std::string base =
        "/var/tmp/corvanta-archive-bench-" + std::to_string(getpid()) + "-" + std::to_string(workers);
    if (store == "xapian")
        return base + ".xapian";
    if (store == "sqlite")
        return base + ".sqlite";
    return server.Running() ? server.NewDatabase() : "";
}

void RemoveIndex(const std::string& db) {
    // Deletes only what lies under /var/tmp, so an empty name or a PostgreSQL database passes
    // through untouched. The two suffixes are the files SQLite keeps beside a database in WAL
    // mode; removing one that does not exist is no error.
    if (db.starts_with("/var/tmp/")) {
        fs::remove_all(db);
        for (const char* suffix : {"-wal", "-shm"})
            fs::remove(db + suffix);
    }
}

void MeasureIndexing(const std::string& store, const std::string& db, const std::string& corpus, int workers,
                     int64_t pages) {
    auto start = Clock::now();
    int status =
        Run({Qrptool(store), "index", "--db", db, "-j", std::to_string(workers), corpus + "/reports"});
    // The clock covers the whole qrptool process, from its start to its exit, and stops before the
    // index is opened for its figures.
    double seconds = Seconds(start);
    archive::IndexStats stats = archive::OpenIndexStore(db, false)->Stats();
    // Speed is worked out from the pages asked for, size from the pages the index says it holds,
    // which are also what the pages column shows. A failed run still gets its row, marked as such,
    // if its index can be opened.
    std::printf("| %-10s | %d | %8lld | %7.1f s | %6.0f pages/s | %6lld B/page |%s\n", store.c_str(), workers,
                static_cast<long long>(stats.pages), seconds, double(pages) / seconds,
                static_cast<long long>(stats.pages ? stats.bytesOnDisk / stats.pages : 0),
                status == 0 ? "" : " (qrptool index failed)");
    std::fflush(stdout);
}

// The best ten pages a search found, as FILE:PAGE.
std::set<std::string> BestTen(const std::string& output) {
    std::set<std::string> best;
    std::istringstream lines(output);
    // Each hit is cut at the first ": ", so "a:12: some text" becomes "a:12". Being a set, the
    // result ignores the order among the ten, and a repeated page does not use up a place.
    for (std::string line; best.size() < 10 && std::getline(lines, line);)
        best.insert(line.substr(0, line.find(": ")));
    return best;
}

struct KindResult {
    double median = 0, p95 = 0, hits = 0;
    std::vector<std::set<std::string>> best;
};

KindResult MeasureKind(const StoreIndex& index, const QueryKind& kind) {
    auto search = [&](const std::string& query, std::string* output) {
        return Run({Qrptool(index.name), "search", "--db", index.db, query}, output);
    };
    // All queries run once before any is timed, so that the first timed query is no colder than
    // the last. The times still include starting a process for each search.
    for (const std::string& query : kind.queries)
        search(query, nullptr); // warms the caches
    KindResult result;
    std::vector<double> ms;
    for (const std::string& query : kind.queries) {
        std::string output;
        auto start = Clock::now();
        search(query, &output);
        ms.push_back(Seconds(start) * 1000);
        result.hits += double(std::count(output.begin(), output.end(), '\n'));
        result.best.push_back(BestTen(output));
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        // For 30 queries the median is ms[15], the upper of the two middle times, and the 95th
        // percentile is ms[ceil(28.5) - 1] = ms[28], the second slowest. A kind without queries
        // keeps its zeros.
        result.median = ms[ms.size() / 2];
        result.p95 = ms[size_t(std::ceil(0.95 * double(ms.size()))) - 1];
        result.hits /= double(ms.size());
    }
    return result;
}

void MeasureSearches(const std::vector<StoreIndex>& indexes, const std::vector<QueryKind>& kinds) {
    std::printf("\n| query (30 of each, median / 95th percentile, ms; hits) |");
    for (const StoreIndex& index : indexes)
        std::printf(" %s |", index.name.c_str());
    std::printf("\n|---|");
    for (size_t i = 0; i < indexes.size(); ++i)
        std::printf("---|");
    std::printf("\n");
    std::fflush(stdout);
    for (const QueryKind& kind : kinds) {
        std::printf("| %s (e.g. %s) |", kind.name.c_str(),
                    kind.queries.empty() ? "-" : kind.queries[0].c_str());
        // The first store's pages for this kind, in the order of its queries; the stores after it
        // are compared query by query at the same position.
        std::vector<std::set<std::string>> first;
        for (size_t s = 0; s < indexes.size(); ++s) {
            KindResult result = MeasureKind(indexes[s], kind);
            std::printf(" %.1f / %.1f (%.0f)", result.median, result.p95, result.hits);
            if (s == 0) {
                first = result.best;
            } else {
                size_t same = 0;
                for (size_t q = 0; q < first.size() && q < result.best.size(); ++q)
                    same += first[q] == result.best[q];
                std::printf(", best ten as %s: %zu/%zu", indexes[0].name.c_str(), same, first.size());
            }
            std::printf(" |");
            std::fflush(stdout);
        }
        std::printf("\n");
    }
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream split(text);
    // An empty item between two commas is kept, while a comma at the very end adds none. An empty
    // worker count is read as 0 and ends in the usage message.
    for (std::string item; std::getline(split, item, ',');)
        items.push_back(item);
    return items;
}

} // namespace

int main(int argc, char** argv) {
    int64_t pages = argc > 1 ? std::atoll(argv[1]) : 100'000;
    std::vector<std::string> stores = SplitList(argc > 2 ? argv[2] : "xapian,sqlite,postgresql");
    std::vector<int> workers;
    for (const std::string& item : SplitList(argc > 3 ? argv[3] : "1,2,4"))
        workers.push_back(std::atoi(item.c_str()));
    // At least one whole report is needed. Text that is not a number is read as 0 and is refused
    // here too.
    if (pages < PagesPerReport || workers.empty() ||
        std::any_of(workers.begin(), workers.end(), [](int w) { return w < 1; })) {
        std::fprintf(stderr, "usage: archive_bench [PAGES [STORES [WORKERS]]]\n");
        return 2;
    }
    try {
        std::string corpus = Corpus(pages);
        std::vector<QueryKind> kinds = QueryKinds(ReadWords(corpus), pages);
        std::printf("corpus: %lld pages in %lld reports (%s)\n", static_cast<long long>(pages),
                    static_cast<long long>(pages / PagesPerReport), corpus.c_str());
        std::vector<StoreIndex> kept;
        const char* existing = std::getenv("ARCHIVE_BENCH_INDEX");
        for (const std::string& label : stores)
            if (existing && existing[0])
                kept.push_back({label, existing});
        // Started only when indexes are to be made, and declared out here because it has to
        // outlive the searches: a PostgreSQL index in kept lives on this server.
        std::optional<archivetest::PgTestServer> server;
        if (kept.empty()) {
            server.emplace();
            std::printf("\n| store | -j | pages | time | speed | index |\n|---|---|---|---|---|---|\n");
        }
        // The choice is made once, before the first round, so adding to kept in the body does not
        // end the loop. With an existing index the list is empty and nothing is indexed.
        for (const std::string& store : kept.empty() ? stores : std::vector<std::string>{}) {
            std::string db;
            for (int count : workers) {
                // Drops the index of the previous worker count, or nothing in the first round. The
                // one from the last count stays for the searches.
                RemoveIndex(db);
                db = NewIndex(store, count, *server);
                if (db.empty()) {
                    std::printf("| %s | not measured: %s |\n", store.c_str(), server->Problem().c_str());
                    break;
                }
                MeasureIndexing(store, db, corpus, count, pages);
            }
            if (!db.empty())
                kept.push_back({store, db});
        }
        MeasureSearches(kept, kinds);
        for (const StoreIndex& index : kept)
            if (!existing || !existing[0])
                RemoveIndex(index.db);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "archive_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
