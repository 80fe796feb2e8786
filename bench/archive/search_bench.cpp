// archive_search_bench [PAGES [sqlite|postgresql [SQLITE_FILE]]]: search
// latency on an index of PAGES pages
// (default 1,000,000), in SQLite and in a PostgreSQL server of the
// benchmark's own: the median and 95th percentile of 100 queries of one word
// and of 100 queries of three words (all three on the page), each asking for
// the 20 best hits with their snippets, as qrptool search does by default.
//
// The pages are not parsed from reports: generated page texts go in through
// the store's own insert path (PutReport, 100 pages a report), as qrptool
// index stores what it reads. Each page has about 70 words in 8 lines: a
// customer number of 50,000, a month, and words drawn from a vocabulary of
// 20,000 with a Zipf-like skew (a few common, most rare), some accented.
// Query words are drawn the same way, so they range from common to rare.
// Naming one store measures that one only; an existing SQLITE_FILE made by an
// earlier run of the same PAGES is searched as it is (it is not removed).

#include "archive/open_store.h"
#include "archive/word_tokens.h"
#include "tests/archive/pg_test_server.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace archive;

namespace {

constexpr int PagesPerReport = 100;
constexpr int Vocabulary = 20000;
constexpr int Queries = 100;

// Words made of syllables, every seventh with an accent.
std::vector<std::string> MakeVocabulary() {
    const char* syllables[] = {"ba", "ca", "da", "fe", "go", "li", "ma",  "no", "pe", "qui",
                               "ra", "sa", "te", "vo", "xi", "zu", "ção", "lé", "mó", "ní"};
    std::vector<std::string> words;
    for (int i = 0; i < Vocabulary; ++i) {
        std::string word;
        for (int n = i + 1; n > 0; n /= 20)
            word += syllables[(n % 20 == 0 || (i % 7 != 0 && n % 20 >= 16)) ? n % 16 : n % 20];
        words.push_back(word + (i % 3 == 0 ? "s" : ""));
    }
    return words;
}

class WordDraw {
public:
    explicit WordDraw(unsigned seed) : m_random(seed) {}
    // Index i is drawn with a weight falling as 1/(i+1).
    int Next() {
        return std::min(int(std::exp(m_uniform(m_random) * std::log(double(Vocabulary)))) - 1,
                        Vocabulary - 1);
    }
    int Below(int n) { return int(m_random() % unsigned(n)); }

private:
    std::mt19937 m_random;
    std::uniform_real_distribution<double> m_uniform{0.0, 1.0};
};

std::string PageText(const std::vector<std::string>& words, WordDraw& draw) {
    static const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    std::string text =
        "Customer " + std::to_string(10000 + draw.Below(50000)) + " statement of " + months[draw.Below(12)];
    for (int line = 0; line < 8; ++line) {
        text += '\n';
        for (int w = 0; w < 8; ++w)
            text += words[size_t(draw.Next())] + (w < 7 ? " " : "");
    }
    return text;
}

double Fill(IndexStore& store, int64_t pages, const std::vector<std::string>& words) {
    WordDraw draw(7);
    auto start = std::chrono::steady_clock::now();
    for (int64_t first = 0; first < pages; first += PagesPerReport) {
        IndexedReport report{"/archive/report-" + std::to_string(first / PagesPerReport) + ".qrp",
                             {1, 1, 1},
                             PagesPerReport,
                             {},
                             {}};
        for (int n = 1; n <= PagesPerReport && first + n <= pages; ++n) {
            std::string text = PageText(words, draw);
            int64_t count = CountWords(text);
            report.pages.push_back({n, std::move(text), count});
        }
        store.PutReport(report);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Latency {
    double median;
    double p95;
    double meanHits;
};

Latency Measure(IndexStore& store, const std::vector<std::string>& queries) {
    std::vector<double> ms;
    double hits = 0;
    for (const std::string& text : queries) {
        QueryNode query = ParseSearchQuery(text);
        auto start = std::chrono::steady_clock::now();
        hits += double(store.Search(query, 20).size());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[size_t(std::ceil(0.95 * double(ms.size()))) - 1], hits / double(ms.size())};
}

void Run(const std::string& label, const std::string& db, int64_t pages,
         const std::vector<std::string>& words, bool fill = true) {
    auto store = OpenIndexStore(db, true);
    double seconds = fill ? Fill(*store, pages, words) : 0;
    IndexStats stats = store->Stats();
    std::printf("%s: %lld pages stored in %.0f s, index %.0f MiB (%lld bytes per page)\n", label.c_str(),
                static_cast<long long>(stats.pages), seconds, double(stats.bytesOnDisk) / (1024 * 1024),
                static_cast<long long>(stats.pages ? stats.bytesOnDisk / stats.pages : 0));
    std::fflush(stdout);
    WordDraw draw(11);
    std::vector<std::string> one, three;
    for (int q = 0; q < Queries; ++q) {
        one.push_back(words[size_t(draw.Next())]);
        three.push_back(words[size_t(draw.Next())] + " " + words[size_t(draw.Next())] + " " +
                        words[size_t(draw.Next())]);
    }
    Measure(*store, std::vector(one.begin(), one.begin() + 10)); // warms the caches
    for (const auto& [name, queries] : {std::pair{"one word", &one}, std::pair{"three words", &three}}) {
        Latency latency = Measure(*store, *queries);
        std::printf("%s, %s: median %.2f ms, 95th percentile %.2f ms (%.1f hits per query)\n", label.c_str(),
                    name, latency.median, latency.p95, latency.meanHits);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    int64_t pages = argc > 1 ? std::atoll(argv[1]) : 1'000'000;
    if (pages < PagesPerReport) {
        std::fprintf(stderr, "usage: archive_search_bench [PAGES (100 or more)]\n");
        return 2;
    }
    std::vector<std::string> words = MakeVocabulary();
    char pattern[] = "/tmp/qrv-search-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    std::string only = argc > 2 ? argv[2] : "";
    try {
        if (argc > 3)
            Run("SQLite", argv[3], pages, words, false);
        else if (only != "postgresql")
            Run("SQLite", std::string(pattern) + "/index.sqlite", pages, words);
        if (only != "sqlite") {
            archivetest::PgTestServer server;
            if (server.Running())
                Run("PostgreSQL", server.NewDatabase(), pages, words);
            else
                std::printf("PostgreSQL: not measured (%s)\n", server.Problem().c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "archive_search_bench: %s\n", error.what());
    }
    std::filesystem::remove_all(pattern);
    return 0;
}
