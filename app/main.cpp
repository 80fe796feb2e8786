#include "application.h"
#include "pictures.h"
#include "principal.h"

#include <QScreen>

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.setWindowIcon(ProgramIcon());

    TPrincipal window;
    Principal = &window;
    // Restored, the frame fills the desktop's work area; it starts maximized.
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    // Desktops without a window manager activate nothing by themselves.
    window.activateWindow();
    return application.exec();
}
