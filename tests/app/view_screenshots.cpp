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
// A page of the given size on a 300 dpi device with a black disc and a
// black bar along its top.
std::vector<uint8_t> DiscPage(int widthMm, int heightMm) {
    const int32_t width = int32_t(std::lround(widthMm / 25.4 * 300));
    return qrvtest::BlackShapesPage(widthMm, heightMm,
                                    {{qrvtest::BlackShape::Kind::Ellipse, {300, 400, 1300, 1400}},
                                     {qrvtest::BlackShape::Kind::Rectangle, {100, 100, width - 100, 250}}});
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
