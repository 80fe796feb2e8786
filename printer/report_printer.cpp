#include "printer/report_printer.h"

#include "emf/format/metafile.h"
#include "emf/recorder/metafile_canvas.h"
#include "platform/app_services.h"
#include "platform/device/application_printer.h"
#include "platform/device/printer_device.h"
#include "platform/exceptions.h"
#include "platform/window_messages.h"
#include "printer/preview_interface.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"

TQRPrinter::TQRPrinter()
    : m_devicePrinter(CreateDevicePrinter()), m_deviceSettings(std::make_unique<TPrinterSettings>()),
      m_pages(std::make_unique<TQRPageList>()) {
    m_printerAvailable = !Printer().Printers().isEmpty();
    if (m_printerAvailable) {
        m_deviceSettings->SetSourcePrinter(m_devicePrinter.get());
        ProcessPendingMessages();
    }
    m_originTop = m_deviceSettings->UnprintableTop();
    m_originLeft = m_deviceSettings->UnprintableLeft();
}

TQRPrinter::~TQRPrinter() {
    try {
        if (auto* client = dynamic_cast<TQRPreviewClient*>(PreviewClient.data()))
            client->DetachReportPrinter();
        if (m_state != PrinterState::Idle)
            ResetDocument();
    } catch (...) {
        // A destructor cannot report; the device and the stream go with us.
    }
}

void TQRPrinter::Release() {
    if (m_pumpDepth > 0) {
        m_releaseRequested = true;
        return;
    }
    delete this;
}

TQRStream* TQRPrinter::DocumentStream() const {
    return m_holdsStream ? m_pages->PageStream() : nullptr;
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
    if (PreviewClosed)
        PreviewClosed(this);
}

void TQRPrinter::StartDocument() {
    m_readyPages = 0;
    m_cancelRequested = false;
    const bool toPrinter = OutputTarget == ::OutputTarget::ToPrinter;
    if (toPrinter)
        m_deviceSettings->ApplyToDevice();
    m_originTop = toPrinter ? m_deviceSettings->UnprintableTop() : 0;
    m_originLeft = toPrinter ? m_deviceSettings->UnprintableLeft() : 0;
    if (m_state != PrinterState::Idle)
        throw EQRError(Messages::QRPrinterNotReady);
    m_currentPage = 0;
    m_totalPages = 0;
    m_state = PrinterState::Busy;
    if (toPrinter) {
        UsePrinterScale();
    } else {
        m_pages->SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
        m_holdsStream = true;
        UseScreenScale();
    }
}

void TQRPrinter::NewPage() {
    if (m_state != PrinterState::Busy)
        throw EQRError(Messages::IllegalNewPage);
    if (m_currentPage > 0)
        ClosePage();
    ++m_totalPages;
    ++m_currentPage;
    if (OutputTarget == ::OutputTarget::ToPrinter && PageInRange())
        OpenPrinterPage();
    else
        OpenMetafilePage();
}

bool TQRPrinter::PageInRange() const {
    return (FirstPage <= 0 || m_totalPages >= FirstPage) && (LastPage <= 0 || LastPage >= m_totalPages);
}

void TQRPrinter::ClosePage() {
    if (OutputTarget == ::OutputTarget::ToMetafile) {
        CloseMetafilePage();
    } else if (PageInRange()) {
        if (m_devicePrinter->Printing() && m_totalPages != LastPage)
            m_devicePrinter->NewPage();
    } else {
        DiscardPage();
    }
    SetReadyPages(m_readyPages + 1);
}

// Completes the recording and stores the page.
void TQRPrinter::CloseMetafilePage() {
    m_metafileCanvas.reset();
    m_pageCanvas = nullptr;
    const std::unique_ptr<TMetafile> page = std::move(m_drawingMetafile);
    if (page)
        m_pages->AppendPage(*page);
}

void TQRPrinter::DiscardPage() {
    m_metafileCanvas.reset();
    m_drawingMetafile.reset();
    m_pageCanvas = nullptr;
}

void TQRPrinter::OpenMetafilePage() {
    m_drawingMetafile = std::make_unique<TMetafile>();
    m_drawingMetafile->SetWidth(XPixels(PaperWidthTenths()));
    m_drawingMetafile->SetHeight(YPixels(PaperLengthTenths()));
    m_metafileCanvas = std::make_unique<TMetafileCanvas>(*m_drawingMetafile, ScreenPixelsPerInch());
    m_pageCanvas = &m_metafileCanvas->Painter();
    UseScreenScale();
}

void TQRPrinter::OpenPrinterPage() {
    if (m_devicePrinter->Printing()) {
        m_devicePrinter->StartPage();
    } else {
        m_devicePrinter->SetTitle(DocumentTitle);
        m_devicePrinter->BeginDoc();
    }
    m_pageCanvas = m_devicePrinter->Canvas();
    UsePrinterScale();
}

void TQRPrinter::UseScreenScale() {
    m_yScale = ScreenPixelsPerInch() / 254.0L;
    m_xScale = m_yScale;
}

void TQRPrinter::UsePrinterScale() {
    m_xScale = m_devicePrinter->GetDeviceCaps(LOGPIXELSX) / 254.0L;
    m_yScale = m_devicePrinter->GetDeviceCaps(LOGPIXELSY) / 254.0L;
}

void TQRPrinter::FinishDocument() {
    if (m_state != PrinterState::Busy)
        return;
    PumpScope pumping(*this);
    const bool toPrinter = OutputTarget == ::OutputTarget::ToPrinter;
    if (toPrinter) {
        DiscardPage();
        if (m_devicePrinter->Printing())
            m_devicePrinter->EndDoc();
    } else if (m_totalPages > 0) {
        CloseMetafilePage();
    }
    m_state = PrinterState::Complete;
    ProcessPendingMessages();
    SetReadyPages(m_readyPages + 1);
    if (!toPrinter && DocumentStream() != nullptr)
        m_pages->CommitHeader();
    else if (toPrinter && PrintFinished)
        PrintFinished(this);
}

// The header is committed as FinishDocument would, so that a saved abandoned
// document describes every page it holds.
void TQRPrinter::AbandonDocument() {
    if (m_state != PrinterState::Busy)
        return;
    if (OutputTarget == ::OutputTarget::ToPrinter) {
        DiscardPage();
        if (m_devicePrinter->Printing())
            m_devicePrinter->Abort();
    } else {
        if (m_drawingMetafile)
            CloseMetafilePage();
        if (DocumentStream() != nullptr)
            m_pages->CommitHeader();
    }
    m_state = PrinterState::Complete;
}

void TQRPrinter::ResetDocument() {
    if (m_state == PrinterState::Busy) {
        CancelJob();
        DiscardPage();
        if (m_devicePrinter->Printing())
            m_devicePrinter->Abort();
    }
    DropDocumentStream();
    m_pages->ResetPages();
    m_state = PrinterState::Idle;
}

void TQRPrinter::DropDocumentStream() {
    if (m_holdsStream) {
        m_pages->TakePageStream();
        m_holdsStream = false;
    }
}

int32_t TQRPrinter::XPositionPixels(long double x) const {
    return RoundHalfEven((x - m_originLeft) * m_xScale);
}

int32_t TQRPrinter::YPositionPixels(long double y) const {
    return RoundHalfEven((y - m_originTop) * m_yScale);
}

int32_t TQRPrinter::XPixels(long double x) const {
    return RoundHalfEven(x * m_xScale);
}

int32_t TQRPrinter::YPixels(long double y) const {
    return RoundHalfEven(y * m_yScale);
}

int32_t TQRPrinter::PaperWidthTenths() const {
    return Orientation() == poPortrait ? m_deviceSettings->SheetWidth() : m_deviceSettings->SheetLength();
}

int32_t TQRPrinter::PaperLengthTenths() const {
    return Orientation() == poPortrait ? m_deviceSettings->SheetLength() : m_deviceSettings->SheetWidth();
}

void TQRPrinter::SelectPrinter(int index) {
    if (!m_printerAvailable)
        return;
    PumpScope pumping(*this);
    m_devicePrinter->SetPrinterIndex(index);
    ResetDeviceMode(*m_devicePrinter);
    m_deviceSettings->ReadFromDevice();
}

void TQRPrinter::SetCompression(bool compress) {
    m_pages->SetCompressPages(compress);
}
