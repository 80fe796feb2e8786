// Pictures of a saved report on a real display, for a person to compare with
// the window designs. Not a test.
//   preview_screenshots <folder> <report.qrp>   the program's start with the
//       report named, then the preview at each zoom button and on page 2, its
//       print dialog, and the window at its design width
//   preview_screenshots --screen <file.png>      the whole screen as it is now
//       (for instance while corvanta-viewer runs on the same display)
// Run under Xvfb: Xvfb :99 -screen 0 1920x1080x24 & DISPLAY=:99 ...

#include "app/application.h"
#include "app/open_report.h"
#include "app/principal.h"
#include "app/program_start.h"
#include "preview/preview_control.h"
#include "preview/standard_preview.h"
#include "preview/standard_preview_interface.h"
#include "tests/app/screenshot_support.h"

#include <QDir>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace platform;
using namespace printer;
using namespace preview;
using namespace app;

int main(int argc, char** argv) {
    Application application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--screen") {
        SaveScreen(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    RegisterStandardPreview();

    // As the program starts with one report named.
    TPrincipal principal;
    ShowMainWindowAtStart(principal);
    QueueReportFiles(&principal, {QString::fromLocal8Bit(argv[2])});
    TQRStandardPreview* preview = WaitForPreview();
    if (preview == nullptr)
        return 1;
    // Xvfb has no window manager to carry out the maximized state: place the
    // window as one would.
    preview->setGeometry(preview->screen()->availableGeometry());
    SaveScreen(folder + "/preview-start.png");
    // The bars at full size, to read their captions.
    preview->ToolBar1->grab().save(folder + "/preview-toolbar.png");
    preview->StatusBar->grab().save(folder + "/preview-statusbar.png");
    const struct {
        QToolButton* button;
        const char* name;
    } shots[] = {{preview->ZoomFit, "preview-fit-page"},
                 {preview->ZoomToWidth, "preview-fit-width"},
                 {preview->Zoom100, "preview-100"}};
    for (const auto& shot : shots) {
        QTest::mouseClick(shot.button, Qt::LeftButton);
        SaveScreen(folder + "/" + shot.name + ".png");
    }
    QTest::keyClick(preview->windowHandle(), Qt::Key_PageDown);
    SaveScreen(folder + "/preview-page-2.png");
    // The print dialog of the print-setup button, pictured and then cancelled.
    QTimer::singleShot(800, [folder] {
        SaveScreen(folder + "/preview-print-dialog.png");
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    QTest::mouseClick(preview->PrintSetup, Qt::LeftButton);
    preview->setGeometry(QRect(QPoint(0, 0), QSize(652, 579)));
    SaveScreen(folder + "/preview-design-width.png");
    preview->close();
    QTest::qWait(200);
    SaveScreen(folder + "/after-close.png");
    return 0;
}
