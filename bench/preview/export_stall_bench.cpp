// How long the interface thread stalls while the preview window exports a
// long report to PDF, on the window's own road (the export on a worker with
// its progress window) and, in the same run, with the filter writing on the
// interface thread as the export handler used to. A 10 ms timer ticks on the
// interface thread throughout; the longest gap between two ticks is the
// longest time the window could not paint or take a key. Run offscreen:
//   QT_QPA_PLATFORM=offscreen export_stall_bench [PAGES]
#include "preview/export_progress.h"
#include "printer/pdf_export_filter.h"
#include "tests/preview/preview_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace printer;
using namespace preview;

namespace {
struct Stall {
    qint64 total = 0;
    qint64 longest = 0;
};

// Runs `work` on the interface thread once its loop runs, the timer ticking.
Stall Measure(const std::function<void()>& work) {
    QElapsedTimer clock;
    qint64 lastTick = 0, longest = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    clock.start();
    ticker.start();
    work();
    const qint64 total = clock.elapsed();
    return {total, std::max(longest, total - lastTick)};
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    previewtest::UseTestPlatform();
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2500;
    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("long.QRP"));
    previewtest::WriteReport(report, pages, previewtest::PageContent::Text);
    previewtest::PrinterPtr printer(new TQRPrinter);
    printer->LoadReportFile(report);
    QWidget window;
    window.resize(800, 600);
    window.show();

    PdfExportFilter onInterface(folder.filePath(QStringLiteral("interface.pdf")));
    const Stall before = Measure([&] { onInterface.Export(*printer); });
    PdfExportFilter onWorker(folder.filePath(QStringLiteral("worker.pdf")));
    const Stall after = Measure([&] { ExportWithProgress(&window, *printer, onWorker); });
    std::printf("%d pages to PDF\n", pages);
    std::printf("  on the interface thread: %lld ms, longest stall %lld ms\n",
                static_cast<long long>(before.total), static_cast<long long>(before.longest));
    std::printf("  on a worker with progress: %lld ms, longest stall %lld ms\n",
                static_cast<long long>(after.total), static_cast<long long>(after.longest));
    return 0;
}
