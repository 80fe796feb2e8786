// qrptool search end to end on a small index, where the program's start is
// most of what a search costs: each repetition runs one qrptool process, as
// a user's shell does, and the figures are the median and 95th percentile of
// a run's wall time. The index (Xapian and SQLite, 20 reports of 10 pages of
// the archive corpus, bench/archive/archive_corpus.h) is made in a folder of
// its own under the temporary folder, removed at the end. Cases: search that
// finds (Xapian, SQLite), search on an index that is not there, search on a
// PostgreSQL server that refuses the connection, and --help.
// QRPTOOL_BEFORE=PATH times another qrptool (one built from an earlier
// version, say) beside the one built, with the repetitions of every case
// interleaved at random, so that both meet the same load on a shared
// machine. Google Benchmark's flags apply (--benchmark_repetitions=N,
// default 200).

#include "bench/archive/archive_corpus.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int Reports = 20;
constexpr int PagesPerReport = 10;

// Runs program with args, its output and errors to /dev/null; its exit
// status, or -1.
int Run(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Index {
    fs::path folder;
    std::string word; // on about a tenth of the pages
};

// Writes the reports and indexes them with the qrptool built.
Index MakeIndex() {
    std::string pattern = (fs::temp_directory_path() / "qrptool-search-start-XXXXXX").string();
    Index index{mkdtemp(pattern.data()), {}};
    fs::create_directories(index.folder / "reports");
    std::map<std::string, int> pagesWith;
    for (int report = 0; report < Reports; ++report)
        archivebench::WriteCorpusReport(index.folder / "reports" / ("r" + std::to_string(report) + ".qrp"),
                                        report, PagesPerReport, pagesWith);
    int tenth = Reports * PagesPerReport / 10, nearest = Reports * PagesPerReport;
    for (const auto& [word, pages] : pagesWith)
        if (word.size() > 3 && std::abs(pages - tenth) < nearest &&
            std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
            index.word = word;
            nearest = std::abs(pages - tenth);
        }
    for (const char* db : {"index.xapian", "index.sqlite"})
        if (Run({QRPTOOL_PATH, "index", "--db", index.folder / db, index.folder / "reports"}) != 0)
            throw std::runtime_error(std::string("qrptool index failed on ") + db);
    return index;
}

void Start(benchmark::State& state, const std::string& qrptool, const std::vector<std::string>& args,
           int status) {
    std::vector<std::string> command{qrptool};
    command.insert(command.end(), args.begin(), args.end());
    for (auto _ : state)
        if (int got = Run(command); got != status) {
            state.SkipWithError(("exit status " + std::to_string(got)).c_str());
            return;
        }
}

double Percentile95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0 : sorted[size_t(0.95 * double(sorted.size() - 1) + 0.5)];
}

} // namespace

int main(int argc, char** argv) {
    // Interleaved repetitions, 200 of each unless the flags say otherwise.
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_enable_random_interleaving=true"),
                            const_cast<char*>("--benchmark_repetitions=200")};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(count, args.data()); // the corpus's pages are drawn with Qt's fonts

    Index index = MakeIndex();
    std::vector<std::pair<std::string, std::string>> tools{{"after", QRPTOOL_PATH}};
    if (const char* before = std::getenv("QRPTOOL_BEFORE"); before && before[0])
        tools.insert(tools.begin(), {"before", before});
    struct Case {
        std::string name;
        std::vector<std::string> args;
        int status;
    };
    const std::string none = index.folder / "none.xapian";
    const std::vector<Case> cases{
        {"search/xapian", {"search", "--db", index.folder / "index.xapian", index.word}, 0},
        {"search/sqlite", {"search", "--db", index.folder / "index.sqlite", index.word}, 0},
        {"search/no_index", {"search", "--db", none, index.word}, 2},
        // A PostgreSQL server that refuses at once (nothing listens on port 1):
        // what a search on a server costs before the server's part.
        {"search/postgresql_refused", {"search", "--db", "postgresql://127.0.0.1:1/none", index.word}, 2},
        {"help", {"--help"}, 0},
    };
    for (const Case& c : cases)
        for (const auto& [label, path] : tools)
            benchmark::RegisterBenchmark((c.name + "/" + label).c_str(), Start, path, c.args, c.status)
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->ComputeStatistics("p95", Percentile95)
                ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(index.folder);
}
