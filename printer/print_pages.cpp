// Printing a held document: its pages replayed on the printer over the page
// range, with cancel checked after each page.
#include "printer/report_printer.h"

#include "emf/format/metafile.h"
#include "platform/window_messages.h"
#include "printer/print_job.h"

void TQRPrinter::PrintPages() {
    if (HostReport && !FromFile) {
        PostMessage(HostReport.data(), WM_QR_PRINT, 0, 0);
        return;
    }
    if (m_state != PrinterState::Complete || !PrinterAvailable())
        return;
    TDeferredRelease::Scope pumping(m_release);
    const int64_t first = FirstPage != 0 ? FirstPage : 1;
    const int64_t last = LastPage != 0 ? LastPage : m_totalPages;
    TPrintJob(DevicePrinter(), DeviceSettings())
        .Run(
            DocumentTitle, first, last, [this](int32_t page) { return GetPageMetafile(page); },
            [this] { return m_cancelRequested; });
}
