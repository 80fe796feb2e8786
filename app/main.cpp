#include "application.h"
#include "open_report.h"
#include "pictures.h"
#include "principal.h"
#include "program_end.h"
#include "standard_preview_interface.h"

#include <QScreen>

// corvanta-viewer [REPORT.qrp ...]: each saved report named opens in a
// preview of its own once the main window is up.
int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.setWindowIcon(ProgramIcon());
    RegisterStandardPreview();

    TPrincipal window;
    Principal = &window;
    // Restored, the frame fills the desktop's work area; it starts maximized.
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    // Desktops without a window manager activate nothing by themselves.
    window.activateWindow();
    EndProgramWithMainWindow(window);
    QueueReportFiles(&window, application.arguments().mid(1));
    const int result = application.exec();
    DestroyPreviewWindows();
    return result;
}
