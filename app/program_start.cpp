#include "app/program_start.h"

#include "app/principal.h"
#include "app/program_end.h"

#include <QScreen>

void ShowMainWindowAtStart(TPrincipal& window) {
    Principal = &window;
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    // Desktops without a window manager activate nothing by themselves.
    window.activateWindow();
    EndProgramWithMainWindow(window);
}
