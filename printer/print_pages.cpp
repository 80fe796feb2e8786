// Printing a held document: its pages replayed on the printer over the page
// range, with cancel checked after each page. A range without a page of the
// document raises an error and sends no job, and so does a print system that
// offers no printer, asked again at each print (it may have come back since
// the report printer was made); errors name the printer they concern.
#include "printer/report_printer.h"

#include "emf/format/metafile.h"
#include "platform/device/printer_device.h"
#include "platform/exceptions.h"
#include "platform/window_messages.h"
#include "printer/print_job.h"

#include <QCoreApplication>

#include <algorithm>
#include <string>

using namespace emf;
using namespace platform;

namespace printer {

namespace {
// A range that holds no page of the document would still make the spooler
// print a blank sheet, so no job is started for it.
// An open range ("5-") runs to the last page.
void CheckSomethingToPrint(int64_t first, int64_t last, bool openEnd, int32_t totalPages) {
    if (totalPages < 1)
        throw EQRError(
            QCoreApplication::translate("printer::TQRPrinter", "Nothing to print: the report has no pages")
                .toStdString());
    if (std::max<int64_t>(first, 1) <= std::min<int64_t>(last, totalPages))
        return;
    const QString range = QStringLiteral("%1-%2").arg(first).arg(openEnd ? QString() : QString::number(last));
    throw EQRError(
        QCoreApplication::translate("printer::TQRPrinter",
                                    "Nothing to print: the report has no page in the range %1 (it has %2)")
            .arg(range)
            .arg(totalPages)
            .toStdString());
}
} // namespace

void TQRPrinter::PrintPages() {
    if (HostReport && !FromFile) {
        PostMessage(HostReport.data(), WM_QR_PRINT, 0, 0);
        return;
    }
    if (m_state != PrinterState::Complete)
        return;
    if (!PrinterAvailable()) {
        if (!m_paper.FindPrinters())
            throw EPrinter(QCoreApplication::translate("printer::TQRPrinter", "Cannot print: %1")
                               .arg(DevicePrinter().NoPrinterReason())
                               .toStdString());
        // The paper guess needed a printer to choose from.
        if (const std::unique_ptr<TMetafile> firstPage = GetPageMetafile(1))
            GuessPaper(*firstPage);
    }
    DeferredRelease::Scope pumping(m_release);
    const int64_t first = FirstPage != 0 ? FirstPage : 1;
    const int64_t last = LastPage != 0 ? LastPage : m_totalPages;
    CheckSomethingToPrint(first, last, LastPage == 0, m_totalPages);
    const auto pages = [this](int32_t page) { return GetPageMetafile(page); };
    // The page handler hears of every page drawn, and may stop the job.
    int32_t printed = 0;
    const auto cancelled = [this, &printed, first, last] {
        ++printed;
        const bool stop = PagePrinted && !PagePrinted(printed, static_cast<int32_t>(last - first + 1));
        return stop || m_cancelRequested;
    };
    try {
        PrintJob(DevicePrinter(), DeviceSettings()).Run(DocumentTitle, first, last, pages, cancelled);
    } catch (const EPrinter& error) {
        throw EPrinter(QCoreApplication::translate("printer::TQRPrinter", "Cannot print on %1: %2")
                           .arg(DeviceSettings().DeviceName(), QString::fromStdString(error.what()))
                           .toStdString());
    }
}

} // namespace printer
