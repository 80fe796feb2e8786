// Opening a saved report and finding pages in it. Pages are found by walking
// record links, so opening must not depend on the page count, and the next
// and the last page are reached directly. A random page is reached through
// the index of record starts (as the viewer jumps about once the index
// thread has gone through the report); the first jump after opening walks,
// reading the file in blocks, from the nearest record known by then.

#include "bench/storage/bench_reports.h"
#include "storage/page_list.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

using namespace platform;
using namespace emf;
using namespace storage;

namespace {

using namespace storagebench;

// Reports of small text pages, one per page count, made once.
const std::string& Report(int32_t pages) {
    static std::map<int32_t, std::string> reports;
    auto& file = reports[pages];
    if (file.empty())
        file = MakeReport(pages, 300, 200, false);
    return file;
}

void BM_OpenReport(benchmark::State& state) {
    const std::string& file = Report(int32_t(state.range(0)));
    for (auto _ : state) {
        TQRPageList list;
        list.ReadReportFile(file);
        benchmark::DoNotOptimize(list.StoredPages());
    }
}

void BM_FetchNextPage(benchmark::State& state) {
    TQRPageList list;
    list.ReadReportFile(Report(int32_t(state.range(0))));
    int32_t page = 0;
    for (auto _ : state) {
        page = page % list.StoredPages() + 1;
        benchmark::DoNotOptimize(list.FetchPage(page));
    }
}

void BM_FetchLastPage(benchmark::State& state) {
    TQRPageList list;
    list.ReadReportFile(Report(int32_t(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(list.FetchPage(list.StoredPages()));
}

void BM_FetchRandomPage(benchmark::State& state) {
    TQRPageList list;
    list.ReadReportFile(Report(int32_t(state.range(0))));
    list.WaitForIndex();
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> pages(1, list.StoredPages());
    for (auto _ : state)
        benchmark::DoNotOptimize(list.FetchPage(pages(random)));
}

// Opening and fetching the middle page at once, before the index thread has
// got far.
void BM_OpenAndFetchMiddlePage(benchmark::State& state) {
    const std::string& file = Report(int32_t(state.range(0)));
    for (auto _ : state) {
        TQRPageList list;
        list.ReadReportFile(file);
        benchmark::DoNotOptimize(list.FetchPage(list.StoredPages() / 2));
    }
}

BENCHMARK(BM_OpenReport)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchNextPage)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchLastPage)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchRandomPage)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAndFetchMiddlePage)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
