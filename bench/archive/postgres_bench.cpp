// archive_postgres_bench [--pages=N] [--writers=W] [--runs=R] [--gin] [benchmark flags]:
// the PostgreSQL index on N distinct text-heavy pages (default 100,000) in a
// server of the benchmark's own (with --gin, as a plain role that cannot
// install RUM, so the pages stay under the GIN index): pages stored per
// second through W writers at once (default 4, as qrptool index -j 4 stores),
// bytes per page (and at the largest the database grew to while they were
// stored), the parts a search asks (with --runs, the pages are
// stored by R runs one after the other, as the watch service stores bursts
// of changes, e.g. --pages=100000 --runs=100), and the median and 95th percentile of 30 queries of each kind
// the archive is searched with, the 20 best hits with their passages.
//
// The pages are ledgers and statements in Portuguese: names with accents,
// dates (12/07/2015), amounts (1.234,56), tax numbers (61.366.597/0001-05),
// codes (C-0087) and words from a vocabulary of 60,000 drawn with a Zipf
// skew, about 330 words a page, each page different.

#include "archive/open_store.h"
#include "archive/parallel_storing.h"
#include "archive/pg_connection.h"
#include "archive/word_tokens.h"
#include "tests/archive/pg_test_server.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace archive;

namespace {

constexpr int PagesPerReport = 100;
constexpr int Vocabulary = 60000;
constexpr int Queries = 30;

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

class Draw {
public:
    explicit Draw(unsigned seed) : m_random(seed) {}
    // A word's rank, drawn with a weight falling as 1/(rank+1).
    int Word() {
        return std::min(int(std::exp(m_uniform(m_random) * std::log(double(Vocabulary)))) - 1,
                        Vocabulary - 1);
    }
    int Below(int n) { return int(m_random() % unsigned(n)); }

private:
    std::mt19937 m_random;
    std::uniform_real_distribution<double> m_uniform{0.0, 1.0};
};

std::string Digits(Draw& draw, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += char('0' + draw.Below(10));
    return text;
}

std::string PageText(const std::vector<std::string>& words, Draw& draw) {
    static const char* names[] = {"José Conceição", "Ana Gonçalves", "João Araújo",   "Márcia Simões",
                                  "Luís Estêvão",   "Inês Brandão",  "André Peçanha", "Cláudia Lemos"};
    static const char* cities[] = {"Fortaleza/CE", "Rio de Janeiro/RJ", "São Paulo/SP", "Belém/PA"};
    std::string text = "Razão social " + std::string(names[draw.Below(8)]) + " CNPJ " + Digits(draw, 2) +
                       "." + Digits(draw, 3) + "." + Digits(draw, 3) + "/0001-" + Digits(draw, 2) + " " +
                       cities[draw.Below(4)];
    for (int line = 0; line < 40; ++line) {
        text += "\n" + std::to_string(1 + draw.Below(28)) + "/" + std::to_string(1 + draw.Below(12)) + "/20" +
                std::to_string(10 + draw.Below(15)) + " C-" + Digits(draw, 4);
        for (int w = 0; w < 6; ++w)
            text += " " + words[size_t(draw.Word())];
        text += " " + std::to_string(draw.Below(9999)) + "," + Digits(draw, 2);
    }
    return text;
}

struct Index {
    std::unique_ptr<IndexStore> store;
    int64_t pages = 0;
    int64_t parts = 0; // corvanta.pages and the segments
    double seconds = 0;
    int64_t peakBytes = 0; // the database's largest size while it was filled
};

// The database's largest size, sampled twice a second while this lives.
class PeakDatabaseSize {
public:
    explicit PeakDatabaseSize(const std::string& uri)
        : m_sampler([this, uri] {
              PgConnection db(uri);
              for (std::unique_lock<std::mutex> lock(m_mutex);
                   !m_done.wait_for(lock, std::chrono::milliseconds(500), [this] { return m_stop; });) {
                  lock.unlock();
                  int64_t bytes = db.Exec("SELECT pg_database_size(current_database())").Int(0, 0);
                  lock.lock();
                  m_peak = std::max(m_peak, bytes);
              }
          }) {}
    ~PeakDatabaseSize() { Stop(); }
    int64_t Bytes() {
        Stop();
        return m_peak;
    }

private:
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_done.notify_all();
        if (m_sampler.joinable())
            m_sampler.join();
    }

    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_stop = false;
    int64_t m_peak = 0;
    std::thread m_sampler;
};

Index& TheIndex() {
    static Index index;
    return index;
}

// Stores pages first to last as one run of qrptool index does with
// `writers` workers: each writer on a connection of its own; the run's end
// seals what is left.
void Run(IndexStore& store, int64_t first, int64_t last, const std::vector<std::string>& words, int writers,
         Draw& draw) {
    std::vector<std::unique_ptr<IndexStore>> connections;
    for (int i = 0; i < writers; ++i)
        connections.push_back(store.OpenWriter());
    StoringPool pool(std::move(connections),
                     [](const IndexedReport& report, const std::optional<std::string>& error) {
                         if (error)
                             throw IndexError(report.path + ": " + *error);
                     });
    for (int64_t start = first; start < last; start += PagesPerReport) {
        IndexedReport report{"/archive/report-" + std::to_string(start / PagesPerReport) + ".qrp",
                             {1, 1, 1},
                             PagesPerReport,
                             {},
                             {}};
        for (int n = 1; n <= PagesPerReport && start + n <= last; ++n) {
            std::string text = PageText(words, draw);
            int64_t count = CountWords(text);
            report.pages.push_back({n, std::move(text), count});
        }
        pool.Put(std::move(report));
    }
    pool.Finish();
    store.RecordRun("filled");
}

// Stores the pages in `runs` runs of whole reports.
void Fill(IndexStore& store, int64_t pages, const std::vector<std::string>& words, int writers, int runs) {
    Draw draw(7);
    int64_t reports = (pages + PagesPerReport - 1) / PagesPerReport;
    for (int run = 0; run < runs; ++run)
        Run(store, reports * run / runs * PagesPerReport,
            std::min(pages, reports * (run + 1) / runs * PagesPerReport), words, writers, draw);
}

void Storing(benchmark::State& state) {
    Index& index = TheIndex();
    for (auto _ : state)
        state.SetIterationTime(index.seconds);
    IndexStats stats = index.store->Stats();
    state.counters["pages_per_s"] = double(index.pages) / index.seconds;
    state.counters["bytes_per_page"] = double(stats.bytesOnDisk) / double(std::max<int64_t>(stats.pages, 1));
    state.counters["parts"] = double(index.parts);
    state.counters["peak_bytes_per_page"] =
        double(index.peakBytes) / double(std::max<int64_t>(stats.pages, 1));
}

void Searching(benchmark::State& state, std::vector<std::string> queries) {
    IndexStore& store = *TheIndex().store;
    std::vector<double> ms;
    double hits = 0;
    for (auto _ : state) {
        ms.clear();
        for (const std::string& text : queries) {
            QueryNode query = ParseSearchQuery(text);
            auto start = std::chrono::steady_clock::now();
            hits += double(store.Search(query, 20).size());
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[size_t(std::ceil(0.95 * double(ms.size()))) - 1];
    state.counters["hits"] = hits / double(ms.size() * state.iterations());
}

// Queries of each kind, drawn from the same vocabulary: frequent words are
// on more than half the pages, mid-frequency ones on a few percent, rare ones
// on a handful.
std::vector<std::pair<std::string, std::vector<std::string>>>
QueryKinds(const std::vector<std::string>& words) {
    Draw draw(11);
    auto frequent = [&] { return words[size_t(draw.Below(12))]; };
    auto mid = [&] { return words[size_t(200 + draw.Below(1800))]; };
    auto rare = [&] { return words[size_t(20000 + draw.Below(40000))]; };
    auto prefix = [&] {
        for (;;)
            if (std::string word = words[size_t(draw.Below(300))];
                std::all_of(word.begin(), word.begin() + 3, [](char c) { return c >= 'a' && c <= 'z'; }))
                return word.substr(0, 3) + "*";
    };
    std::vector<std::pair<std::string, std::vector<std::string>>> kinds = {
        {"frequent_word", {}}, {"two_frequent_AND", {}}, {"frequent_phrase", {}},
        {"prefix", {}},        {"frequent_NOT", {}},     {"mid_frequency", {}},
        {"rare", {}},          {"three_words", {}},      {"OR", {}}};
    for (int q = 0; q < Queries; ++q) {
        kinds[0].second.push_back(frequent());
        kinds[1].second.push_back(frequent() + " " + frequent());
        kinds[2].second.push_back("\"" + frequent() + " " + frequent() + "\"");
        kinds[3].second.push_back(prefix());
        kinds[4].second.push_back(frequent() + " NOT " + frequent());
        kinds[5].second.push_back(mid());
        kinds[6].second.push_back(rare());
        kinds[7].second.push_back(mid() + " " + mid() + " " + mid());
        kinds[8].second.push_back(mid() + " OR " + mid());
    }
    return kinds;
}

} // namespace

int main(int argc, char** argv) {
    int64_t pages = 100'000;
    bool gin = false;
    int writers = 4;
    int runs = 1;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--gin") == 0)
            gin = true;
        else if (std::strncmp(argv[i], "--writers=", 10) == 0)
            writers = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strncmp(argv[i], "--pages=", 8) == 0)
            pages = std::max<int64_t>(PagesPerReport, std::atoll(argv[i] + 8));
        else
            rest.push_back(argv[i]);
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    archivetest::PgTestServer server;
    if (!server.Running()) {
        std::fprintf(stderr, "archive_postgres_bench: no PostgreSQL server: %s\n", server.Problem().c_str());
        return 1;
    }
    std::vector<std::string> words = MakeVocabulary();
    Index& index = TheIndex();
    std::string uri = server.NewDatabase();
    if (gin) {
        std::string name = uri.substr(uri.find(":///") + 4, uri.find('?') - uri.find(":///") - 4);
        archivetest::PgExecute(uri,
                               "CREATE ROLE clerk LOGIN; GRANT CREATE ON DATABASE " + name + " TO clerk");
        uri.replace(uri.find("user=postgres"), 13, "user=clerk");
    }
    index.store = OpenIndexStore(uri, true);
    index.pages = pages;
    auto start = std::chrono::steady_clock::now();
    {
        PeakDatabaseSize peak(uri);
        Fill(*index.store, pages, words, writers, runs);
        index.peakBytes = peak.Bytes();
    }
    index.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    index.parts = PgConnection(uri).Exec("SELECT count(*) + 1 FROM corvanta.segments").Int(0, 0);
    index.store->Search(ParseSearchQuery(words[0]), 20); // warms the caches
    benchmark::RegisterBenchmark("PostgresIndex/store", Storing)->UseManualTime()->Iterations(1);
    for (auto& [kind, queries] : QueryKinds(words))
        benchmark::RegisterBenchmark(("PostgresIndex/search/" + kind).c_str(), Searching, queries)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    index.store.reset();
    benchmark::Shutdown();
    return 0;
}
