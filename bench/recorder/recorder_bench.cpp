// How fast pages are recorded: the sample report's pages (a title block, 40
// rows of six columns, rules and a footer) and pages of plain text lines.
#include "emf/format/metafile.h"
#include "emf/recorder/metafile_canvas.h"
#include "samples/sample_report.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace platform;
using namespace emf;

namespace {

void BM_RecordSamplePage(benchmark::State& state) {
    const int dpi = int(state.range(0));
    const QSize size = SamplePageSize(dpi);
    size_t bytes = 0;
    for (auto _ : state) {
        TMetafile page;
        page.SetWidth(size.width());
        page.SetHeight(size.height());
        {
            // The inner block destroys the canvas before the page's bytes are read;
            // BM_RecordTextLines keeps its canvas alive and calls Finish() at that point instead.
            TMetafileCanvas canvas(page, dpi);
            DrawSamplePage(canvas.Painter(), 1, 2, dpi);
        }
        bytes = page.Bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["page_bytes"] = double(bytes);
    // kIsRate divides by the measured time, so the iteration count is enough here: one iteration
    // records one page.
    state.counters["pages_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordSamplePage)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_RecordTextLines(benchmark::State& state) {
    const int lines = int(state.range(0));
    for (auto _ : state) {
        TMetafile page;
        page.SetWidth(794);
        page.SetHeight(1123);
        TMetafileCanvas canvas(page, 96);
        QPainter& painter = canvas.Painter();
        painter.setFont(QFont("Liberation Sans", 8));
        for (int i = 0; i < lines; ++i)
            painter.drawText(40, 20 + (i % 50) * 20, QString("Linha %1 do relatório de teste").arg(i));
        canvas.Finish();
        benchmark::DoNotOptimize(page.Bytes().data());
    }
    state.counters["lines_per_s"] =
        benchmark::Counter(double(state.iterations()) * lines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordTextLines)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication constructor, which picks the platform plugin. A
    // platform already chosen in the environment is kept; an empty value counts as none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
