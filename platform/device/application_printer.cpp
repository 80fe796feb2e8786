#include "platform/device/application_printer.h"

#include "platform/device/cups_printer.h"

#include <QCoreApplication>

namespace platform {

namespace {
std::unique_ptr<TPrinter>& SharedPrinter() {
    static std::unique_ptr<TPrinter> printer;
    return printer;
}

DevicePrinterFactory& Factory() {
    static DevicePrinterFactory factory;
    return factory;
}
} // namespace

TPrinter& Printer() {
    auto& printer = SharedPrinter();
    if (!printer) {
        printer = std::make_unique<CupsPrinter>();
        // The print system goes with the application object: let the shared
        // device go first rather than at the end of the process.
        if (QCoreApplication::instance() != nullptr)
            qAddPostRoutine([] { SharedPrinter().reset(); });
    }
    return *printer;
}

std::unique_ptr<TPrinter> SetApplicationPrinter(std::unique_ptr<TPrinter> printer) {
    std::swap(SharedPrinter(), printer);
    return printer;
}

std::unique_ptr<TPrinter> CreateDevicePrinter() {
    if (Factory())
        return Factory()();
    return std::make_unique<CupsPrinter>();
}

DevicePrinterFactory SetDevicePrinterFactory(DevicePrinterFactory factory) {
    std::swap(Factory(), factory);
    return factory;
}

} // namespace platform
