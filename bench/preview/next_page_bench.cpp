// Time from a Next-page key press until the new page is on screen, for a
// text-heavy page at page width in a 1920 x 1080 preview window. The document
// is read from a saved-report file, as the viewer reads it. The target is one
// frame at 60 Hz (16 ms).
//
// PageTurn times the key press up to the painted page: the whole page is
// drawn on a worker thread, and the press waits for it up to the image's
// blank-page delay (40 ms), so a page drawn by then is on screen when the
// press returns. PageTurnAndIdleRender adds the events that follow (a drawing
// that lands later, the repaint it asks for). Run offscreen:
//   QT_QPA_PLATFORM=offscreen preview_bench
// and with QT_SCALE_FACTOR=2 for a HiDPI screen.
#include "preview/preview_control.h"
#include "preview/standard_preview.h"
#include "tests/preview/preview_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <benchmark/benchmark.h>

using namespace platform;
using namespace printer;
using namespace preview;

namespace {
constexpr int Pages = 12;

class PreviewBench {
public:
    PreviewBench() {
        previewtest::UseTestPlatform();
        const QString file = m_folder.filePath(QStringLiteral("listing.QRP"));
        previewtest::MakeDocument(Pages, {}, previewtest::PageContent::Text)->SaveReportFile(file);
        m_printer.reset(new TQRPrinter);
        m_printer->LoadReportFile(file);
        m_window = new TQRStandardPreview(nullptr, m_printer.get());
        m_window->setWindowState(Qt::WindowNoState);
        m_window->resize(1920, 1080);
        m_window->ShowWithStatus();
        if (!QTest::qWaitForWindowExposed(m_window))
            qFatal("the preview window was not shown");
        QTest::mouseClick(m_window->ZoomToWidth, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    ~PreviewBench() { delete m_window; }

    // Next page, or back to the first from the last, so that every press
    // changes the page. The key goes to the native window, as the window
    // system delivers it; the page is painted before the press returns.
    // (QTest's key clicks would also run the event loop, and with it the
    // idle rendering.)
    void TurnPage() {
        const bool last = m_window->QRPreview->PageNumber() == Pages;
        const Qt::Key key = last ? Qt::Key_Home : Qt::Key_PageDown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window->windowHandle(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window->windowHandle(), &release);
    }

    static void Idle() { QCoreApplication::processEvents(); }
    int Zoom() const { return m_window->QRPreview->Zoom(); }

private:
    QTemporaryDir m_folder;
    previewtest::PrinterPtr m_printer;
    TQRStandardPreview* m_window = nullptr;
};

PreviewBench* g_bench = nullptr;

void PageTurn(benchmark::State& state) {
    for (auto _ : state) {
        g_bench->TurnPage();
        state.PauseTiming();
        PreviewBench::Idle();
        state.ResumeTiming();
    }
    state.counters["zoom"] = g_bench->Zoom();
}

void PageTurnAndIdleRender(benchmark::State& state) {
    for (auto _ : state) {
        g_bench->TurnPage();
        PreviewBench::Idle();
    }
}

BENCHMARK(PageTurn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PageTurnAndIdleRender)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    PreviewBench bench;
    g_bench = &bench;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
