// Pictures of how the preview shows its pages, on a real display, for a
// person to look at: the continuous view, the page pictures pane and a page
// of another orientation than page 1. Not a test.
//   view_screenshots <folder> <report.qrp> <mixed.qrp to write>

#include "app/application.h"
#include "app/open_report.h"
#include "app/principal.h"
#include "app/program_start.h"
#include "preview/preview_control.h"
#include "preview/standard_preview.h"
#include "preview/standard_preview_interface.h"
#include "tests/app/screenshot_support.h"
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"

#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace preview;

namespace {
void PutUint32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(value >> shift));
}

// A page of the given size on a 300 dpi device with a black disc and a
// black bar along its top.
std::vector<uint8_t> DiscPage(int widthMm, int heightMm) {
    qrvtest::EmfRecipe recipe;
    recipe.frame = {0, 0, widthMm * 100, heightMm * 100};
    recipe.deviceMillimeters = {widthMm, heightMm};
    recipe.devicePixels = {int32_t(std::lround(widthMm / 25.4 * 300)),
                           int32_t(std::lround(heightMm / 25.4 * 300))};
    qrvtest::EmfRecord select{37, {}};
    PutUint32(select.payload, 0x80000004);
    qrvtest::EmfRecord disc{42, {}};
    for (uint32_t edge : {300u, 400u, 1300u, 1400u})
        PutUint32(disc.payload, edge);
    qrvtest::EmfRecord bar{43, {}}; // EMR_RECTANGLE
    for (int32_t edge : {100, 100, recipe.devicePixels.cx - 100, 250})
        PutUint32(bar.payload, uint32_t(edge));
    recipe.records = {select, disc, bar};
    return qrvtest::BuildEmf(recipe);
}

TQRStandardPreview* Open(app::TPrincipal& principal, const QString& file) {
    app::QueueReportFiles(&principal, {file});
    TQRStandardPreview* preview = WaitForPreview();
    if (preview == nullptr)
        return nullptr;
    preview->setGeometry(preview->screen()->availableGeometry());
    preview->activateWindow();
    QTest::qWait(300);
    return preview;
}
} // namespace

int main(int argc, char** argv) {
    app::Application application(argc, argv);
    if (argc != 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    RegisterStandardPreview();
    app::TPrincipal principal;
    app::ShowMainWindowAtStart(principal);
    TQRStandardPreview* preview = Open(principal, QString::fromLocal8Bit(argv[2]));
    if (preview == nullptr)
        return 1;
    QTest::keyClick(preview->windowHandle(), Qt::Key_C);
    preview->ZoomFit->click();
    QTest::qWait(300);
    preview->QRPreview->verticalScrollBar()->setValue(preview->QRPreview->verticalScrollBar()->value() +
                                                      preview->QRPreview->viewport()->height() / 2);
    SaveScreen(folder + "/view-continuous.png");
    QTest::keyClick(preview->windowHandle(), Qt::Key_F9);
    QTest::qWait(1500);
    SaveScreen(folder + "/view-thumbnails.png");
    QTest::keyClick(preview->windowHandle(), Qt::Key_F9);
    QTest::keyClick(preview->windowHandle(), Qt::Key_C);
    preview->close();

    const QString mixed = QString::fromLocal8Bit(argv[3]);
    qrvtest::WriteFile(mixed.toStdString(),
                       qrvtest::BuildQrp(qrvtest::ReportOfPages(
                           {DiscPage(210, 297), DiscPage(297, 210), DiscPage(210, 297)}, false)));
    preview = Open(principal, mixed);
    if (preview == nullptr)
        return 1;
    preview->ZoomFit->click();
    SaveScreen(folder + "/view-mixed-page1-portrait.png");
    preview->ToolButton2->click();
    SaveScreen(folder + "/view-mixed-page2-landscape.png");
    QTest::keyClick(preview->windowHandle(), Qt::Key_C);
    QTest::qWait(300);
    SaveScreen(folder + "/view-mixed-continuous.png");
    QTest::keyClick(preview->windowHandle(), Qt::Key_C);
    preview->close();
    return 0;
}
