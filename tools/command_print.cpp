// qrptool print FILE [--printer NAME] [--pages FROM-TO] [--copies N]: prints
// the report as the preview's print button does. The report printer selects
// the printer (the system's default when no name is given), loads the file
// with its paper guess, takes the range and the copies, and prints the pages.
// A job sent to a paused queue is said to wait there.

#include "platform/device/cups_server.h"
#include "platform/device/printer_device.h"
#include "printer/report_printer.h"
#include "tools/page_render.h"
#include "tools/report_files.h"
#include "tools/shown_text.h"

#include <QFileInfo>

#include <charconv>
#include <iostream>

using namespace printer;
using namespace storage;
using namespace emf;
using namespace platform;

namespace qrptool {

namespace {

struct PageRange {
    int32_t first = 0; // 0: the whole report
    int32_t last = 0;
};

std::optional<int32_t> PositiveNumber(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < 1)
        return std::nullopt;
    return value;
}

// "FROM-TO", or "N" for one page.
std::optional<PageRange> ParseRange(std::string_view text) {
    const size_t dash = text.find('-');
    const auto first = PositiveNumber(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : PositiveNumber(text.substr(dash + 1));
    if (!first || !last || *first > *last)
        return std::nullopt;
    return PageRange{*first, *last};
}

struct PrintRequest {
    std::string file;
    std::optional<std::string> printerName;
    std::optional<PageRange> range;
    int32_t copies = 1;
};

// The request the options make, or the usage error they give.
std::optional<PrintRequest> ParseRequest(const ToolArgs& tool, int& usageStatus) {
    PrintRequest request{tool.args[0], tool.Option("--printer"), std::nullopt, 1};
    if (auto pages = tool.Option("--pages")) {
        request.range = ParseRange(*pages);
        if (!request.range) {
            usageStatus = UsageError("--pages takes FROM-TO, two page numbers from 1 up, FROM not after TO");
            return std::nullopt;
        }
    }
    if (auto copies = tool.Option("--copies")) {
        const auto count = PositiveNumber(*copies);
        if (!count || *count > 999) {
            usageStatus = UsageError("--copies takes a number from 1 to 999");
            return std::nullopt;
        }
        request.copies = *count;
    }
    return request;
}

// Selects the named printer; false (after saying so) when there is none of
// that name. The other printers' names are not shown.
bool SelectNamedPrinter(TQRPrinter& printer, const PrintRequest& request) {
    if (!request.printerName)
        return true;
    const int index = static_cast<int>(
        printer.DevicePrinter().Printers().indexOf(QString::fromStdString(*request.printerName)));
    if (index < 0)
        return false;
    printer.SelectPrinter(index);
    return true;
}

std::string RangeText(const PageRange& range) {
    return std::to_string(range.first) + "-" + std::to_string(range.last);
}

int Print(TQRPrinter& printer, const PrintRequest& request) {
    if (request.range && request.range->last > printer.TotalPages())
        return UsageError(request.file + ": pages " + RangeText(*request.range) +
                          " are outside the report, which has " + std::to_string(printer.TotalPages()) +
                          " pages");
    if (request.range) {
        printer.FirstPage = request.range->first;
        printer.LastPage = request.range->last;
    }
    printer.SetCopies(request.copies);
    if (printer.DeviceSettings().Copies() != request.copies)
        return Fail(request.file, "the printer does not take a number of copies");
    printer.DocumentTitle = QFileInfo(QString::fromStdString(request.file)).fileName();
    const QString queue = printer.DeviceSettings().DeviceName();
    bool paused = false;
    if (int rc = Attempt(request.file, [&] {
            printer.PrintPages();
            paused = platform::CupsServer().Queue(queue).QueueState == platform::PrintQueue::State::Stopped;
        }))
        return rc;
    if (paused)
        std::cout << "queued " << ShownText(request.file) << " on " << ShownText(queue.toStdString())
                  << ": the queue is paused, so the job waits there until the queue is resumed\n";
    else
        std::cout << "printed " << ShownText(request.file) << " on " << ShownText(queue.toStdString())
                  << "\n";
    return ExitOk;
}

} // namespace

int RunPrint(const ToolArgs& tool) {
    int usageStatus = ExitUsage;
    const std::optional<PrintRequest> request = ParseRequest(tool, usageStatus);
    if (!request)
        return usageStatus;
    GuiApplicationScope application;
    TQRPrinter printer;
    if (!printer.PrinterAvailable())
        return Fail(request->file, printer.DevicePrinter().NoPrinterReason().toStdString());
    if (!SelectNamedPrinter(printer, *request))
        return Fail(request->file, "no printer named \"" + *request->printerName + "\"");
    // The report is opened once: with --compressed=auto its pages are read
    // as its header says they were written.
    const QString file = QString::fromStdString(request->file);
    if (int rc = Attempt(request->file, [&] {
            if (auto compressed = CompressedOverride(tool.compressed)) {
                printer.SetCompression(*compressed);
                printer.LoadReportFile(file);
            } else {
                printer.LoadReportFileAsWritten(file);
            }
        }))
        return rc;
    return Print(printer, *request);
}

} // namespace qrptool
