// The report printer's construction, state and notifications, and document
// production: pages recorded as metafiles into the held document, or drawn
// straight onto the printer.
#include "printer/report_printer.h"

#include "emf/format/metafile.h"
#include "platform/app_services.h"
#include "platform/device/printer_device.h"
#include "platform/exceptions.h"
#include "platform/window_messages.h"
#include "printer/preview_interface.h"

using namespace emf;
using namespace platform;

namespace printer {

// Without a printer both margins are 0. StartDocument sets the origin again for its own output
// target.
TQRPrinter::TQRPrinter() {
    m_coordinates.SetOrigin(DeviceSettings().UnprintableLeft(), DeviceSettings().UnprintableTop());
}

TQRPrinter::~TQRPrinter() {
    try {
        // The preview lets go first, while this object is still whole, since detaching calls back
        // into it and may cancel a running job. The cast gives null for no client or one of
        // another kind.
        if (auto* client = dynamic_cast<ReportPrinterClient*>(PreviewClient.data()))
            client->DetachReportPrinter();
        if (m_state != PrinterState::Idle)
            ResetDocument();
    } catch (...) {
        // A destructor cannot report; the device and the stream go with us.
    }
}

void TQRPrinter::SetReadyPages(int32_t pages) {
    m_readyPages = pages;
    PostMessage(PreviewClient.data(), WM_QR_PAGES, static_cast<WPARAM>(pages), 0);
}

void TQRPrinter::SetProgressPercent(int32_t percent) {
    m_progressPercent = percent;
    PostMessage(PreviewClient.data(), WM_QR_PROGRESS, static_cast<WPARAM>(percent), 0);
}

// The value is stored before the handler runs, so that it holds even when the
// handler fails or ends this printer.
void TQRPrinter::SetPreviewOpen(bool open) {
    const bool closing = m_previewOpen && !open;
    m_previewOpen = open;
    if (!closing)
        return;
    if (m_state == PrinterState::Busy)
        CancelJob();
    // The handler may destroy this printer, so nothing may touch a member after this call.
    if (PreviewClosed)
        PreviewClosed(this);
}

void TQRPrinter::StartDocument() {
    m_readyPages = 0;
    m_cancelRequested = false;
    const bool toPrinter = OutputTarget == printer::OutputTarget::ToPrinter;
    if (toPrinter)
        DeviceSettings().ApplyToDevice();
    // A recorded page covers the whole sheet and starts at 0, while printer output has to allow
    // for the margin the device cannot reach.
    m_coordinates.SetOrigin(toPrinter ? DeviceSettings().UnprintableLeft() : 0,
                            toPrinter ? DeviceSettings().UnprintableTop() : 0);
    // A completed document also counts as not ready: ResetDocument must bring the state back to
    // Idle first.
    if (m_state != PrinterState::Idle)
        throw EQRError(Messages::QRPrinterNotReady);
    m_currentPage = 0;
    m_totalPages = 0;
    m_state = PrinterState::Busy;
    if (toPrinter) {
        m_coordinates.UsePrinterScale(DevicePrinter());
    } else {
        m_document.StartRecording();
        m_coordinates.UseScreenScale();
    }
}

void TQRPrinter::NewPage() {
    if (m_state != PrinterState::Busy)
        throw EQRError(Messages::IllegalNewPage);
    // The old page is closed before the counters move, so PageInRange gives ClosePage the same
    // answer it gave OpenPage for that page.
    if (m_currentPage > 0)
        ClosePage();
    ++m_totalPages;
    ++m_currentPage;
    OpenPage();
}

// Tests the page being produced, whose number is m_totalPages. A bound of 0 or less is open: with
// FirstPage 2 and LastPage 0, page 1 is outside and every later page inside.
bool TQRPrinter::PageInRange() const {
    return (FirstPage <= 0 || m_totalPages >= FirstPage) && (LastPage <= 0 || LastPage >= m_totalPages);
}

// A printer page outside the range is drawn on a metafile thrown away later.
void TQRPrinter::OpenPage() {
    if (OutputTarget == printer::OutputTarget::ToPrinter && PageInRange()) {
        m_recorder.OpenPrinterPage(DevicePrinter(), DocumentTitle);
        // The scale is chosen for each page, because a page outside the range switches to the
        // screen scale.
        m_coordinates.UsePrinterScale(DevicePrinter());
    } else {
        m_recorder.OpenMetafilePage(XPixels(PaperWidthTenths()), YPixels(PaperLengthTenths()));
        m_coordinates.UseScreenScale();
    }
}

void TQRPrinter::ClosePage() {
    if (OutputTarget == printer::OutputTarget::ToMetafile) {
        StoreRecordedPage();
    } else if (PageInRange()) {
        // A new sheet is started only if more pages may follow: for the range 2-3, closing page 2
        // starts one and closing page 3 does not.
        if (DevicePrinter().Printing() && m_totalPages != LastPage)
            DevicePrinter().NewPage();
    } else {
        m_recorder.Discard();
    }
    SetReadyPages(m_readyPages + 1);
}

void TQRPrinter::StoreRecordedPage() {
    if (const std::unique_ptr<TMetafile> page = m_recorder.CloseMetafilePage())
        m_document.AppendPage(*page);
}

// Ends the last page itself instead of through ClosePage, which could start another sheet on the
// printer.
void TQRPrinter::FinishDocument() {
    if (m_state != PrinterState::Busy)
        return;
    DeferredRelease::Scope pumping(m_release);
    const bool toPrinter = OutputTarget == printer::OutputTarget::ToPrinter;
    if (toPrinter) {
        m_recorder.Discard();
        if (DevicePrinter().Printing())
            DevicePrinter().EndDoc();
    } else if (m_totalPages > 0) {
        StoreRecordedPage();
    }
    // Set before messages are processed, so that a preview closed meanwhile finds no busy job to
    // cancel.
    m_state = PrinterState::Complete;
    ProcessPendingMessages();
    // Counts the page that ClosePage never saw: of three pages, two were counted there and the
    // third here.
    SetReadyPages(m_readyPages + 1);
    if (!toPrinter)
        m_document.CommitHeader();
    else if (PrintFinished)
        PrintFinished(this);
}

// The header is committed as FinishDocument would, so that a saved abandoned
// document describes every page it holds.
void TQRPrinter::AbandonDocument() {
    if (m_state != PrinterState::Busy)
        return;
    if (OutputTarget == printer::OutputTarget::ToPrinter) {
        m_recorder.Discard();
        if (DevicePrinter().Printing())
            DevicePrinter().Abort();
    } else {
        // Keeps the page in progress; if none is open, nothing is appended.
        StoreRecordedPage();
        m_document.CommitHeader();
    }
    m_state = PrinterState::Complete;
}

// The only way back to Idle, and so needed between two documents. A running job is cancelled and
// its open page dropped before the held document is cleared.
void TQRPrinter::ResetDocument() {
    if (m_state == PrinterState::Busy) {
        CancelJob();
        m_recorder.Discard();
        if (DevicePrinter().Printing())
            DevicePrinter().Abort();
    }
    m_document.Reset();
    m_state = PrinterState::Idle;
}

void TQRPrinter::SelectPrinter(int index) {
    // Reading the newly selected printer processes pending messages, so the scope spans the whole
    // call.
    DeferredRelease::Scope pumping(m_release);
    m_paper.SelectPrinter(index);
}

} // namespace printer
