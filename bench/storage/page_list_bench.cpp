// Opening a saved report and finding pages in it. Pages are found by walking
// record links, so opening must not depend on the page count, the next and
// the last page are reached directly, and a random page costs a walk.

#include "bench/storage/bench_reports.h"
#include "storage/page_list.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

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
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> pages(1, list.StoredPages());
    for (auto _ : state)
        benchmark::DoNotOptimize(list.FetchPage(pages(random)));
}

BENCHMARK(BM_OpenReport)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchNextPage)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchLastPage)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchRandomPage)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
