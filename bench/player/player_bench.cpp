// Page parsing and playback: each corpus page and a generated text-heavy
// report page, parsed only and played into a 96-dpi A4 image; and the report
// page painted directly with QPainter, the floor the player is measured
// against.
#include "bench/player/report_page.h"
#include "emf/player/emf_player.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

const QSize A4At96(794, 1123);

void Parse(benchmark::State& state, const std::vector<uint8_t>& page) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseEmfRecords(page));
}

void Play(benchmark::State& state, const std::vector<uint8_t>& page) {
    QImage image(A4At96, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        benchmark::DoNotOptimize(PlayEmfBytes(painter, QRectF(QPointF(), A4At96), page));
    }
}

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
    if (!fs::is_directory(dir))
        return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".emf")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        std::string name = file.stem().string();
        benchmark::RegisterBenchmark(("Parse/" + name).c_str(), Parse, bytes)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Play/" + name).c_str(), Play, bytes)->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // fonts need it
    static const ReportPage report = MakeReportPage();
    benchmark::RegisterBenchmark("ReportPage/Parse", Parse, report.emf)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ReportPage/Play", Play, report.emf)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ReportPage/PaintDirectly", PaintDirectly, report)
        ->Unit(benchmark::kMicrosecond);
    RegisterCorpus();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
