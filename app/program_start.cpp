#include "program_start.h"

#include "principal.h"
#include "program_end.h"

#include <QScreen>

void ShowMainWindowAtStart(TPrincipal& window) {
    Principal = &window;
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    // Desktops without a window manager activate nothing by themselves.
    window.activateWindow();
    EndProgramWithMainWindow(window);
}
