// The first page of a report straight from disk: opening a saved report and
// fetching its page 1 with the file's pages dropped from the system's cache
// (posix_fadvise DONTNEED) before each run, for a report of 10 pages and one
// of 10,000. Between the two the viewer builds its window; the run waits as
// long (WindowBuilding, not counted), so the page index thread is under way
// when page 1 is asked for. That thread must not hold the first page up: the
// two times should be within 1.2x of each other (fetch_ms is the fetch
// alone). The warm rows are the same with the file in the cache.

#include "bench/storage/bench_reports.h"
#include "storage/page_list.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <thread>
#include <unistd.h>

namespace {

using namespace storagebench;
using storage::TQRPageList;

constexpr std::chrono::milliseconds WindowBuilding{20};

// Pages of about 8 KB of text records, as a listing's pages are.
const std::string& Report(int32_t pages) {
    static std::map<int32_t, std::string> reports;
    auto& file = reports[pages];
    if (file.empty())
        file = MakeReport(pages, 8 * 1024, 2 * 1024, false);
    return file;
}

// With QRV_BENCH_DROP_CACHES=1 (as root) the whole system's page cache goes
// too, which also empties the caches beneath the file.
void DropFromCache(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    if (std::getenv("QRV_BENCH_DROP_CACHES") != nullptr) {
        if (std::FILE* drop = std::fopen("/proc/sys/vm/drop_caches", "w")) {
            std::fputs("3\n", drop);
            std::fclose(drop);
        }
    }
}

void FirstPage(benchmark::State& state, bool cold) {
    const std::string& file = Report(int32_t(state.range(0)));
    double fetching = 0;
    for (auto _ : state) {
        if (cold)
            DropFromCache(file);
        TQRPageList list;
        const auto opening = std::chrono::steady_clock::now();
        list.ReadReportFile(file);
        const auto opened = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(WindowBuilding);
        const auto asking = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(list.FetchPage(1));
        const auto shown = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>((opened - opening) + (shown - asking)).count());
        fetching += std::chrono::duration<double, std::milli>(shown - asking).count();
    }
    // The fetch of page 1 alone, which the index thread may hold up.
    state.counters["fetch_ms"] = fetching / double(state.iterations());
}

void BM_ColdFirstPage(benchmark::State& state) {
    FirstPage(state, true);
}

void BM_WarmFirstPage(benchmark::State& state) {
    FirstPage(state, false);
}

} // namespace

BENCHMARK(BM_ColdFirstPage)
    ->Arg(10)
    ->Arg(10000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmFirstPage)
    ->Arg(10)
    ->Arg(10000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
