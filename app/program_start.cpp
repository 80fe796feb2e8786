#include "app/program_start.h"

#include "app/contact_settings.h"
#include "app/principal.h"
#include "app/program_end.h"
#include "preview/preview_quit_command.h"
#include "preview/preview_site_text.h"

#include <QPointer>

#include <QScreen>

using namespace preview;

namespace app {

void ShowMainWindowAtStart(TPrincipal& window) {
    Principal = &window;
    SetPreviewSiteText(QString::fromUtf8(ContactSettings::MakerSite));
    // Ctrl+Q in a preview asks as the main menu's "Sair" does.
    SetPreviewQuitCommand([main = QPointer<TPrincipal>(&window)] {
        if (main != nullptr)
            main->Sair1Click();
    });
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    // Desktops without a window manager activate nothing by themselves.
    window.activateWindow();
    EndProgramWithMainWindow(window);
}

} // namespace app
