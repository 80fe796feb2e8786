// Peak memory while every page of a large report is read: it must be bounded
// by the largest page, not by the file. The report (pages of 100 KB to 1 MB)
// is written to the temporary directory first and removed at exit. By default
// it is about 64 MB; QRV_BENCH_BIG_REPORT=1 makes it about 1 GB.

#include "bench/storage/bench_reports.h"
#include "storage/page_list.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace platform;
using namespace emf;
using namespace storage;

namespace {

using namespace storagebench;

constexpr size_t SmallestPage = 100 * 1024;
constexpr size_t PageSpread = 924 * 1024;

int64_t ReportBytes() {
    const char* big = std::getenv("QRV_BENCH_BIG_REPORT");
    return big && *big && std::string(big) != "0" ? int64_t(1) << 30 : int64_t(64) << 20;
}

// The process's peak resident set in kB, from /proc/self/status.
int64_t PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

// Starts a new peak from the current resident set (Linux 4.0 and later).
bool ResetPeak() {
    return bool(std::ofstream("/proc/self/clear_refs") << "5");
}

void BM_ReadEveryPagePeakMemory(benchmark::State& state) {
    int32_t pages = int32_t(ReportBytes() / int64_t(SmallestPage + PageSpread / 2));
    std::string file = MakeReport(pages, SmallestPage, PageSpread, false);
    struct stat info;
    ::stat(file.c_str(), &info);
    int64_t before = 0, peak = 0, largest = 0;
    for (auto _ : state) {
        ResetPeak();
        before = PeakResidentKb();
        TQRPageList list;
        list.ReadReportFile(file);
        for (int32_t n = 1; n <= list.StoredPages(); ++n)
            largest = std::max<int64_t>(largest, int64_t(list.FetchPage(n)->Bytes().size()));
        peak = PeakResidentKb();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(info.st_size));
    state.counters["file_MB"] = double(info.st_size) / (1 << 20);
    state.counters["largest_page_MB"] = double(largest) / (1 << 20);
    state.counters["rss_before_MB"] = double(before) / 1024;
    state.counters["rss_peak_MB"] = double(peak) / 1024;
    state.counters["rss_growth_MB"] = double(peak - before) / 1024;
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["process_peak_MB"] = double(usage.ru_maxrss) / 1024; // writing the report included
}

BENCHMARK(BM_ReadEveryPagePeakMemory)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
