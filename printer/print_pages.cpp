// Printing a held document: its pages replayed on the printer over the page
// range, with cancel checked after each page.
#include "printer/report_printer.h"

#include "emf/format/metafile.h"
#include "emf/player/emf_player.h"
#include "platform/app_services.h"
#include "platform/device/printer_device.h"
#include "platform/window_messages.h"

#include <QPainter>

void TQRPrinter::PrintPages() {
    if (HostReport && !FromFile) {
        PostMessage(HostReport.data(), WM_QR_PRINT, 0, 0);
        return;
    }
    if (m_state != PrinterState::Complete || !m_printerAvailable)
        return;
    PumpScope pumping(*this);
    m_devicePrinter->SetTitle(DocumentTitle);
    if (m_devicePrinter->Printing())
        m_devicePrinter->Abort();
    try {
        PrintHeldPages();
    } catch (...) {
        if (m_devicePrinter->Printing()) {
            try {
                m_devicePrinter->EndDoc();
            } catch (...) {
                // The first error is the one the user sees.
            }
        }
        throw;
    }
    if (m_devicePrinter->Printing())
        m_devicePrinter->EndDoc();
}

void TQRPrinter::PrintHeldPages() {
    m_deviceSettings->ApplyToDevice();
    m_devicePrinter->BeginDoc();
    const int64_t first = FirstPage != 0 ? FirstPage : 1;
    const int64_t last = LastPage != 0 ? LastPage : m_totalPages;
    for (int64_t page = first; page <= last; ++page) {
        // Keeps the preview responsive between pages (and lets Cancel in).
        ProcessPendingMessages();
        PrintPage(static_cast<int32_t>(page));
        if (page < last)
            m_devicePrinter->NewPage();
        const bool goOn = !PagePrinted || PagePrinted(static_cast<int32_t>(page - first + 1),
                                                      static_cast<int32_t>(last - first + 1));
        if (m_cancelRequested || !goOn) {
            m_devicePrinter->Abort();
            break;
        }
    }
}

// Stretches the page over the printable area; a page number outside the
// document leaves the sheet empty.
void TQRPrinter::PrintPage(int32_t pageNumber) {
    const std::unique_ptr<TMetafile> page = GetPageMetafile(pageNumber);
    QPainter* canvas = m_devicePrinter->Canvas();
    if (page && canvas != nullptr) {
        const QRectF printable(0, 0, m_devicePrinter->PageWidth(), m_devicePrinter->PageHeight());
        PlayMetafile(*canvas, printable, *page);
    }
}
