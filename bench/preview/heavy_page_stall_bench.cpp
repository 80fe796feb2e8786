// How long the interface thread stalls while the preview turns to a heavy
// page: a page whose playback takes seconds (hundreds of thousands of small
// rectangles). A 10 ms timer ticks on the interface thread from the key press
// until the page's pixels are on screen; the longest gap between two ticks is
// the longest time the window could not paint, tick its clock or take a key.
// Run offscreen:
//   QT_QPA_PLATFORM=offscreen heavy_page_stall_bench
#include "preview/preview_control.h"
#include "preview/preview_image.h"
#include "tests/preview/preview_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace platform;
using namespace emf;
using namespace printer;
using namespace preview;

namespace {
// The page's pixels are on screen once the middle of its heavy block shows
// the block's colour (a grab of that one pixel copies what a paint shows).
bool HeavyBlockShown(TQRPreviewImage& image) {
    const QPoint middle = previewtest::HeavyBlock.center();
    return image.grab(QRect(middle, QSize(1, 1))).toImage().pixelColor(0, 0) == previewtest::HeavyColour();
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    previewtest::UseTestPlatform();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("heavy.QRP"));
    QElapsedTimer clock;
    clock.start();
    // Page 1 is light, page 2 heavy.
    {
        previewtest::PrinterPtr maker(new TQRPrinter);
        maker->StartDocument();
        const QSize pageSize(maker->XPixels(maker->PaperWidthTenths()),
                             maker->YPixels(maker->PaperLengthTenths()));
        for (const auto content : {previewtest::PageContent::Band, previewtest::PageContent::Heavy}) {
            maker->NewPage();
            previewtest::DrawPage(*maker->PageCanvas(), pageSize, 2, content);
        }
        maker->FinishDocument();
        maker->SaveReportFile(file);
    }
    std::printf("heavy page made in %lld ms\n", static_cast<long long>(clock.elapsed()));
    previewtest::PrinterPtr printer(new TQRPrinter);
    printer->LoadReportFile(file);

    TQRPreview preview;
    preview.resize(1000, 800);
    preview.SetReportPrinter(printer.get());
    preview.SetZoom(100);
    preview.show();
    if (!QTest::qWaitForWindowExposed(&preview))
        qFatal("the preview was not shown");
    QTest::qWait(200);

    QEventLoop loop;
    QElapsedTimer sinceTurn;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = sinceTurn.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        ++ticks;
    });
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (HeavyBlockShown(*preview.PageImage()))
            loop.quit();
    });
    QTimer::singleShot(0, [&] {
        sinceTurn.start();
        ticker.start();
        probe.start();
        preview.SetPageNumber(2);
    });
    loop.exec();
    const qint64 drawn = sinceTurn.elapsed();
    longestGap = std::max(longestGap, drawn - lastTick);
    std::printf("heavy page on screen after %lld ms; timer ticks meanwhile %d; longest stall %lld ms\n",
                static_cast<long long>(drawn), ticks, static_cast<long long>(longestGap));
    return 0;
}
