#include "app/program_start.h"

#include "app/contact_settings.h"
#include "app/principal.h"
#include "app/program_end.h"
#include "preview/preview_site_text.h"

#include <QScreen>

using namespace preview;

namespace app {

void ShowMainWindowAtStart(TPrincipal& window) {
    Principal = &window;
    SetPreviewSiteText(QString::fromUtf8(ContactSettings::MakerSite));
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    // Desktops without a window manager activate nothing by themselves.
    window.activateWindow();
    EndProgramWithMainWindow(window);
}

} // namespace app
