// Page parsing and playback: each corpus page and a generated text-heavy
// report page, parsed only and played into a 96-dpi A4 image; and the report
// page painted directly with QPainter, the floor the player is measured
// against. Heavy pages (a 3,000,000-point polygon, a page of RLE bitmaps) are
// played at 96 and 300 dpi, a polygon of 3,000,000 scattered points (one
// playback: a slow player takes a minute) at 96 dpi; `player_bench --write-heavy-pages DIR` writes
// them as EMF files instead, for `qrptool build` and `qrptool render`.
#include "bench/player/heavy_pages.h"
#include "bench/player/report_page.h"
#include "emf/player/emf_player.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

using namespace platform;
using namespace emf;

namespace {

// The same pixel size as the reference device in the generated pages' headers, so those play at
// 1:1 here; the 300-dpi size has nearly ten times the pixels.
const QSize A4At96(794, 1123);
const QSize A4At300(2480, 3508);

void Parse(benchmark::State& state, const std::vector<uint8_t>& page) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseEmfRecords(page));
}

// Plays the page scaled to fill an image of the given size. The image is allocated once, outside
// the timing; the white fill and the painter's set-up and end are timed in every pass.
void PlayAt(benchmark::State& state, const std::vector<uint8_t>& page, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        benchmark::DoNotOptimize(PlayEmfBytes(painter, QRectF(QPointF(), size), page));
    }
}

void Play(benchmark::State& state, const std::vector<uint8_t>& page) {
    PlayAt(state, page, A4At96);
}

// Repeats the fill and painter set-up of PlayAt, so the two times differ only by how the content
// gets painted.
void PaintDirectly(benchmark::State& state, const ReportPage& page) {
    QImage image(A4At96, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        page.PaintDirectly(painter);
    }
}

void RegisterCorpus() {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(QRV_SHARED_DIR) / "corpus" / "emf" / "valid";
    // Without the corpus directory nothing is registered here, and the generated pages still run.
    if (!fs::is_directory(dir))
        return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".emf")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the benchmarks in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        std::string name = file.stem().string();
        // The registered benchmark keeps its own copy of the bytes, which it needs: this vector is
        // gone long before the benchmarks run.
        benchmark::RegisterBenchmark(("Parse/" + name).c_str(), Parse, bytes)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Play/" + name).c_str(), Play, bytes)->Unit(benchmark::kMicrosecond);
    }
}

void RegisterHeavyPages() {
    static const std::vector<uint8_t> polygon = MakePolygonPage(3'000'000);
    static const std::vector<uint8_t> bitmaps = MakeRleBitmapPage();
    static const std::vector<uint8_t> scattered = MakeRandomPolygonPage(3'000'000);
    benchmark::RegisterBenchmark("HeavyPage/RandomPolygon3M/96dpi", PlayAt, scattered, A4At96)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (auto [name, size] : {std::pair{"96dpi", A4At96}, {"300dpi", A4At300}}) {
        benchmark::RegisterBenchmark((std::string("HeavyPage/Polygon3M/") + name).c_str(), PlayAt, polygon,
                                     size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("HeavyPage/RleBitmaps/") + name).c_str(), PlayAt, bitmaps,
                                     size)
            ->Unit(benchmark::kMillisecond);
    }
}

int WriteHeavyPages(const std::filesystem::path& dir) {
    for (auto [name, page] : {std::pair{"polygon-3m.emf", MakePolygonPage(3'000'000)},
                              {"random-polygon-3m.emf", MakeRandomPolygonPage(3'000'000)},
                              {"rle-bitmaps.emf", MakeRleBitmapPage()}}) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(page.data()), std::streamsize(page.size()));
        if (!out)
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // fonts need it
    // Handled before the benchmark library sees the arguments; the files are written and nothing
    // is measured.
    if (argc == 3 && std::string(argv[1]) == "--write-heavy-pages")
        return WriteHeavyPages(argv[2]);
    static const ReportPage report = MakeReportPage();
    benchmark::RegisterBenchmark("ReportPage/Parse", Parse, report.emf)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ReportPage/Play", Play, report.emf)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ReportPage/PaintDirectly", PaintDirectly, report)
        ->Unit(benchmark::kMicrosecond);
    // Registration has to be complete before RunSpecifiedBenchmarks, which picks from what is
    // registered by then.
    RegisterCorpus();
    RegisterHeavyPages();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
