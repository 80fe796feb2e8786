// The preview's find over a 1,000-page text-heavy report (about 3,000 glyphs
// a page), read from a saved-report file as the viewer reads it: the time to
// the first hit and to the count of every hit, searching from page 1. The
// interface thread fetches pages; reading their text runs on a worker.
// Run offscreen:
//   QT_QPA_PLATFORM=offscreen find_bench
// Words: "periodo" matches "Período", which fills about a tenth of the cells
// (about 14 a page); "balances" is in each page's title only.
#include "bench/tools/text_heavy_report.h"
#include "preview/text_search.h"
#include "printer/report_printer.h"
#include "tests/preview/preview_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace platform;
using namespace emf;
using namespace document;
using namespace printer;
using namespace preview;

namespace {
constexpr int Pages = 1000;

previewtest::PrinterPtr g_printer;

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void Find(benchmark::State& state, const char* word) {
    double firstHitMs = 0;
    double interfaceCpuMs = 0;
    size_t hits = 0;
    for (auto _ : state) {
        TextSearch search(nullptr);
        QEventLoop loop;
        QElapsedTimer clock;
        qint64 firstHit = -1;
        QObject::connect(&search, &TextSearch::HitsChanged, [&] {
            if (firstHit < 0 && !search.Hits().empty())
                firstHit = clock.nsecsElapsed();
        });
        QObject::connect(&search, &TextSearch::Finished, &loop, &QEventLoop::quit);
        const double cpuBefore = ThreadCpuMs();
        clock.start();
        search.Start(g_printer.get(), {QString::fromUtf8(word)}, 1);
        if (search.Running())
            loop.exec();
        interfaceCpuMs += ThreadCpuMs() - cpuBefore;
        firstHitMs += firstHit / 1e6;
        hits = search.Hits().size();
    }
    state.counters["first_hit_ms"] = firstHitMs / double(state.iterations());
    state.counters["ui_cpu_ms"] = interfaceCpuMs / double(state.iterations());
    state.counters["hits"] = double(hits);
    state.counters["pages"] = Pages;
}
} // namespace

BENCHMARK_CAPTURE(Find, periodo, "periodo")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(Find, balances, "balances")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    previewtest::UseTestPlatform();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("text-heavy.QRP"));
    WriteTextHeavyReport(file.toStdString(), Pages);
    g_printer.reset(new TQRPrinter);
    g_printer->LoadReportFile(file);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_printer.reset();
    return 0;
}
