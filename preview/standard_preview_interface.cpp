#include "preview/standard_preview_interface.h"

#include "preview/standard_preview.h"

#include <QEventLoop>
#include <QPointer>

using namespace printer;
using namespace platform;

namespace preview {

QObject* TQRStandardPreviewInterface::ShowPreviewWindow(TQRPrinter* printer) {
    auto* window = new TQRStandardPreview(nullptr, printer);
    window->ShowWithStatus();
    return window;
}

// The run also ends when the window is destroyed without being closed (the
// program ending); nothing is returned then.
QObject* TQRStandardPreviewInterface::ShowPreviewWindowModal(TQRPrinter* printer) {
    const QPointer<TQRStandardPreview> window = new TQRStandardPreview(nullptr, printer);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop modalRun;
    // Both signals are connected before the window is shown, so an early close still ends the
    // loop.
    QObject::connect(window, &TQRStandardPreview::Closed, &modalRun, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &modalRun, &QEventLoop::quit);
    window->show();
    modalRun.exec(QEventLoop::DialogExec);
    return window.data();
}

void RegisterStandardPreview() {
    SetPreviewInterfaceClass([] { return std::make_unique<TQRStandardPreviewInterface>(); });
}

} // namespace preview
