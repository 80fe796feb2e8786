// qrptool extract of one page of a report of 100,000 small pages, run as a
// process as a user would run it: the second page, the middle one (a walk of
// 50,000 records from the first) and the last (reached by its back link).
// QRV_QRPTOOL names another qrptool to measure (an older build, say).

#include "bench/storage/bench_reports.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>

using namespace platform;
using namespace emf;

namespace {

constexpr int32_t Pages = 100000;

const std::string& Report() {
    static const std::string file = storagebench::MakeReport(Pages, 300, 200, false);
    return file;
}

double ChildCpuSeconds() {
    struct rusage usage;
    ::getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string Tool() {
    const char* tool = std::getenv("QRV_QRPTOOL");
    return tool && *tool ? tool : QRPTOOL_PATH;
}

void BM_ExtractPage(benchmark::State& state) {
    std::string out = storagebench::NewReportFile();
    std::string command = "'" + Tool() + "' extract '" + Report() + "' " + std::to_string(state.range(0)) +
                          " '" + out + "' >/dev/null 2>&1";
    double cpuBefore = ChildCpuSeconds();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("qrptool extract failed");
    // The machine may be busy: the tool's own processor time tells more.
    state.counters["tool_cpu_ms"] = (ChildCpuSeconds() - cpuBefore) * 1000 / double(state.iterations());
}

BENCHMARK(BM_ExtractPage)
    ->ArgName("page")
    ->Arg(2)
    ->Arg(Pages / 2)
    ->Arg(Pages)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Report();
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
