/*
 * Holds the one replaceable factory for preview objects in a function-local static that getter and
 * setter share; it starts with the base class, which opens no window.
 */
#include "printer/preview_interface.h"

namespace printer {

namespace {
TQRPreviewInterfaceClass& InterfaceClass() {
    static TQRPreviewInterfaceClass factoryClass = [] { return std::make_unique<TQRPreviewInterface>(); };
    return factoryClass;
}
} // namespace

QObject* TQRPreviewInterface::ShowPreviewWindow(TQRPrinter*) {
    return nullptr;
}

QObject* TQRPreviewInterface::ShowPreviewWindowModal(TQRPrinter*) {
    return nullptr;
}

const TQRPreviewInterfaceClass& PreviewInterfaceClass() {
    return InterfaceClass();
}

void SetPreviewInterfaceClass(TQRPreviewInterfaceClass factoryClass) {
    // Calling an empty std::function throws, so the stored factory is kept callable.
    if (!factoryClass)
        factoryClass = [] { return std::make_unique<TQRPreviewInterface>(); };
    InterfaceClass() = std::move(factoryClass);
}

} // namespace printer
