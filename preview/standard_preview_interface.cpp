#include "standard_preview_interface.h"

#include "standard_preview.h"

#include <QEventLoop>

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
