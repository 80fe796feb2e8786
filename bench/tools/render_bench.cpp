// Converting a text-heavy report to PDF with qrptool render: pages per
// second on one worker and on two (QRV_BENCH_PAGES pages, default 1,000; about
// 3,000 glyphs in 150 text runs per page). The tool runs as a process, as a
// user would run it; render-vs-inkscape.sh puts inkscape beside it.

#include "bench/tools/text_heavy_report.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace platform;
using namespace emf;

namespace {

int PageCount() {
    const char* pages = std::getenv("QRV_BENCH_PAGES");
    return pages && std::atoi(pages) > 0 ? std::atoi(pages) : 1000;
}

// The report, made once in the temporary folder.
const std::string& Report() {
    static const std::string name = [] {
        std::string file = (std::filesystem::temp_directory_path() / "qrptool-bench-text-heavy.qrp").string();
        WriteTextHeavyReport(file, PageCount());
        return file;
    }();
    return name;
}

void RenderPdf(benchmark::State& state) {
    std::string out = (std::filesystem::temp_directory_path() / "qrptool-bench.pdf").string();
    std::string command = std::string("'") + QRPTOOL_PATH + "' render '" + Report() + "' -o '" + out +
                          "' -j " + std::to_string(state.range(0)) + " 2>/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("qrptool render failed");
    state.counters["pages/s"] =
        benchmark::Counter(double(PageCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["PDF MB"] = double(std::filesystem::file_size(out)) / 1e6;
    std::filesystem::remove(out);
}

BENCHMARK(RenderPdf)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv); // the recorder measures text with Qt's fonts
    benchmark::Initialize(&argc, argv);
    Report();
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove(Report());
    return 0;
}
