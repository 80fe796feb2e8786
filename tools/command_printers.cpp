// qrptool printers: one line per print queue, "NAME: STATE, MAKE AND MODEL",
// the system's default marked with "*" (the others with a blank); the state
// is idle, printing or stopped.

#include "tools/page_render.h"
#include "tools/tool_command.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <iostream>

namespace qrptool {

namespace {

const char* StateName(QPrinter::PrinterState state) {
    switch (state) {
    case QPrinter::Idle:
        return "idle";
    case QPrinter::Active:
        return "printing";
    case QPrinter::Aborted:
    case QPrinter::Error:
        break;
    }
    return "stopped";
}

} // namespace

int RunPrinters(const ToolArgs&) {
    GuiApplicationScope application;
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty())
        std::cerr << "qrptool: no printer is installed\n";
    for (const QPrinterInfo& printer : printers) {
        const QString model = printer.makeAndModel().isEmpty() ? QStringLiteral("unknown make and model")
                                                               : printer.makeAndModel();
        std::cout << (printer.isDefault() ? "* " : "  ") << printer.printerName().toStdString() << ": "
                  << StateName(printer.state()) << ", " << model.toStdString() << "\n";
    }
    return ExitOk;
}

} // namespace qrptool
