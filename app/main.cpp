#include "app/application.h"
#include "app/open_report.h"
#include "app/pictures.h"
#include "app/principal.h"
#include "app/program_end.h"
#include "app/program_start.h"
#include "app/when_active.h"
#include "preview/standard_preview_interface.h"

// corvanta-viewer [REPORT.qrp ...]: each saved report named opens in a
// preview of its own once the main window is up.
int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.setWindowIcon(ProgramIcon());
    RegisterStandardPreview();

    TPrincipal window;
    ShowMainWindowAtStart(window);
    // Once the main window is active, so that the previews open in front of it.
    const QStringList files = application.arguments().mid(1);
    RunWhenActive(&window, [&window, files] { QueueReportFiles(&window, files); });
    const int result = application.exec();
    DestroyPreviewWindows();
    return result;
}
