#include "application.h"
#include "open_report.h"
#include "pictures.h"
#include "principal.h"
#include "program_end.h"
#include "program_start.h"
#include "standard_preview_interface.h"

// corvanta-viewer [REPORT.qrp ...]: each saved report named opens in a
// preview of its own once the main window is up.
int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.setWindowIcon(ProgramIcon());
    RegisterStandardPreview();

    TPrincipal window;
    ShowMainWindowAtStart(window);
    QueueReportFiles(&window, application.arguments().mid(1));
    const int result = application.exec();
    DestroyPreviewWindows();
    return result;
}
