#pragma once

#include "platform/device/printer_device.h"

#include <functional>
#include <memory>

namespace platform {

// The application's shared printer-device object, made on first use over the
// system's printing (CUPS). Tests replace it with the recording double; the
// previous object is returned to the caller.
TPrinter& Printer();
std::unique_ptr<TPrinter> SetApplicationPrinter(std::unique_ptr<TPrinter> printer);

// Every report printer makes its own printer-device object through this
// factory: the system's printing by default, the recording double in tests.
// Setting an empty factory restores the default; the previous one is returned.
using DevicePrinterFactory = std::function<std::unique_ptr<TPrinter>()>;
std::unique_ptr<TPrinter> CreateDevicePrinter();
DevicePrinterFactory SetDevicePrinterFactory(DevicePrinterFactory factory);

} // namespace platform
