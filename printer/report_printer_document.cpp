// The report printer's held document: loading, saving, fetching pages, and
// handing the document to a preview, a print setup or an export.
#include "printer/report_printer.h"

#include "emf/format/metafile.h"
#include "platform/window_messages.h"
#include "printer/preview_interface.h"
#include "storage/page_list.h"

#include <QFile>

using namespace emf;
using namespace platform;

namespace printer {

namespace {
std::string FileSystemName(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}
} // namespace

void TQRPrinter::LoadReportFile(const QString& fileName) {
    LoadReport(fileName, m_document.Pages().CompressPages());
}

void TQRPrinter::LoadReportFileAsWritten(const QString& fileName) {
    LoadReport(fileName, std::nullopt);
}

void TQRPrinter::LoadReport(const QString& fileName, std::optional<bool> compressed) {
    if (m_state != PrinterState::Idle)
        ResetDocument();
    m_totalPages = m_document.Load(FileSystemName(fileName), compressed);
    m_coordinates.UseScreenScale();
    try {
        if (m_totalPages > 0) {
            const std::unique_ptr<TMetafile> firstPage = m_document.FetchPage(1);
            if (firstPage)
                GuessPaper(*firstPage);
        }
    } catch (...) {
        // No document is held: let the file go rather than keep it open.
        m_document.Drop();
        throw;
    }
    m_state = PrinterState::Complete;
    PrintSetupRequested = nullptr;
    ExportRequested = nullptr;
    FromFile = true;
}

// The page's size in millimetres comes from its header's frame (hundredths of
// a millimetre), so a page recorded on a reference device of any resolution
// is measured alike.
void TQRPrinter::GuessPaper(const TMetafile& firstPage) {
    if (firstPage.Empty())
        return;
    const RectL& frame = firstPage.Header().frame;
    m_paper.GuessFromPage((static_cast<long double>(frame.right) - frame.left) / 100,
                          (static_cast<long double>(frame.bottom) - frame.top) / 100);
}

bool TQRPrinter::Compression() const {
    return m_document.Pages().CompressPages();
}

void TQRPrinter::SaveReportFile(const QString& fileName) {
    if (m_state == PrinterState::Complete)
        m_document.Save(FileSystemName(fileName));
}

std::unique_ptr<TMetafile> TQRPrinter::GetPageMetafile(int32_t pageNumber) {
    if (m_state == PrinterState::Idle || pageNumber < 1 || pageNumber > m_totalPages)
        return nullptr;
    return m_document.FetchPage(pageNumber);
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

void TQRPrinter::ExportThroughFilter(ExportFilter* filter) {
    if (ExportRequested)
        ExportRequested(filter);
}

void TQRPrinter::ClosePreviewWindow(QObject*) {
    // The host may end this printer while it handles the message.
    if (QObject* host = HostReport.data())
        SendMessage(host, WM_QR_PREVIEWCLOSING, 0, reinterpret_cast<LPARAM>(this));
}

} // namespace printer
