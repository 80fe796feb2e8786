#include "standard_preview_interface.h"

#include "standard_preview.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {
// The application owns the window: one still open when the application quits
// goes with it.
TQRStandardPreview* CreateWindow(TQRPrinter* printer) {
    auto* window = new TQRStandardPreview(nullptr, printer);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, window,
                     &QObject::deleteLater);
    return window;
}
} // namespace

QObject* TQRStandardPreviewInterface::ShowPreviewWindow(TQRPrinter* printer) {
    auto* window = new TQRStandardPreview(nullptr, printer);
    window->ShowWithStatus();
    return window;
}

QObject* TQRStandardPreviewInterface::ShowPreviewWindowModal(TQRPrinter* printer) {
    auto* window = new TQRStandardPreview(nullptr, printer);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop modalRun;
    QObject::connect(window, &TQRStandardPreview::Closed, &modalRun, &QEventLoop::quit);
    window->show();
    modalRun.exec(QEventLoop::DialogExec);
    return window;
}

void RegisterStandardPreview() {
    SetPreviewInterfaceClass([] { return std::make_unique<TQRStandardPreviewInterface>(); });
}
