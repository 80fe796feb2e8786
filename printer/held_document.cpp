// The report printer's held document: loading, saving, fetching pages, and
// handing the document to a preview, a print setup or an export.
#include "printer/report_printer.h"

#include "emf/format/metafile.h"
#include "platform/app_services.h"
#include "platform/window_messages.h"
#include "printer/preview_interface.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"

#include <QFile>

#include <cmath>

namespace {
std::string FileSystemName(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

// A length in whole units of 4 mm, truncated toward zero.
int64_t FourMillimetreUnits(long double millimetres) {
    return static_cast<int64_t>(std::trunc(millimetres / 4));
}
} // namespace

void TQRPrinter::LoadReportFile(const QString& fileName) {
    if (m_state != PrinterState::Idle)
        ResetDocument();
    try {
        m_pages->ReadReportFile(FileSystemName(fileName));
        m_totalPages = m_pages->StoredPages();
        UseScreenScale();
        if (m_totalPages > 0) {
            const std::unique_ptr<TMetafile> firstPage = m_pages->FetchPage(1);
            if (firstPage)
                GuessPaper(*firstPage);
        }
    } catch (...) {
        // No document is held: let the file go rather than keep it open.
        m_pages->TakePageStream();
        throw;
    }
    m_holdsStream = true;
    m_state = PrinterState::Complete;
    PrintSetupRequested = nullptr;
    ExportRequested = nullptr;
    FromFile = true;
}

// Every row whose size, in 4 mm units, matches the page upright or turned
// assigns, in table order; a size or orientation the device does not support
// is ignored by the settings.
void TQRPrinter::GuessPaper(const TMetafile& firstPage) {
    const int64_t width = static_cast<int64_t>(std::trunc(firstPage.Width() / m_xScale / 40));
    const int64_t height = static_cast<int64_t>(std::trunc(firstPage.Height() / m_xScale / 40));
    for (size_t row = 0; row < PaperDimensions.size(); ++row) {
        const auto size = static_cast<TQRPaperSize>(row + 1);
        const int64_t tableWidth = FourMillimetreUnits(PaperDimensions[row].Width);
        const int64_t tableLength = FourMillimetreUnits(PaperDimensions[row].Length);
        if (width == tableWidth && height == tableLength) {
            SetPaperSize(size);
            SetOrientation(poPortrait);
        }
        if (height == tableWidth && width == tableLength) {
            SetPaperSize(size);
            SetOrientation(poLandscape);
        }
    }
}

void TQRPrinter::SaveReportFile(const QString& fileName) {
    if (m_state == PrinterState::Complete)
        m_pages->WriteReportFile(FileSystemName(fileName));
}

std::unique_ptr<TMetafile> TQRPrinter::GetPageMetafile(int32_t pageNumber) {
    if (m_state == PrinterState::Idle || pageNumber < 1 || pageNumber > m_totalPages)
        return nullptr;
    return m_pages->FetchPage(pageNumber);
}

void TQRPrinter::OpenPreview() {
    if (PreviewRequested) {
        PreviewRequested(this);
        return;
    }
    const std::unique_ptr<TQRPreviewInterface> factory = PreviewInterfaceClass()();
    if (factory)
        factory->ShowPreviewWindow(this);
}

void TQRPrinter::RunPrintSetup(QObject* sender) {
    if (PrintSetupRequested)
        PrintSetupRequested(sender);
}

void TQRPrinter::ExportThroughFilter(TQRExportFilter* filter) {
    if (ExportRequested)
        ExportRequested(filter);
}

void TQRPrinter::ClosePreviewWindow(QObject*) {
    // The host may end this printer while it handles the message.
    if (QObject* host = HostReport.data())
        SendMessage(host, WM_QR_PREVIEWCLOSING, 0, reinterpret_cast<LPARAM>(this));
}
