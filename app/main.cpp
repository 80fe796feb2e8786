#include "app/application.h"
#include "app/open_report.h"
#include "app/pictures.h"
#include "app/principal.h"
#include "app/program_end.h"
#include "app/program_start.h"
#include "app/viewer_arguments.h"
#include "app/when_active.h"
#include "preview/standard_preview_interface.h"

#include <cstdio>

using namespace preview;
using namespace printer;

using namespace app;

// corvanta-viewer [--page N] [REPORT.qrp ...]: each saved report named opens
// in a preview of its own once the main window is up, at page N when given.
int main(int argc, char** argv) {
    Application application(argc, argv);
    const ViewerArguments arguments = ParseViewerArguments(application.arguments().mid(1));
    if (!arguments.error.isEmpty()) {
        std::fprintf(stderr, "corvanta-viewer: %s\n", qPrintable(arguments.error));
        return 2;
    }
    application.setWindowIcon(ProgramIcon());
    RegisterStandardPreview();

    TPrincipal window;
    ShowMainWindowAtStart(window);
    // Once the main window is active, so that the previews open in front of it.
    RunWhenActive(&window,
                  [&window, arguments] { QueueReportFiles(&window, arguments.files, arguments.page); });
    const int result = application.exec();
    DestroyPreviewWindows();
    return result;
}
