#pragma once

#include "printer/deferred_release.h"
#include "printer/held_document.h"
#include "printer/page_coordinates.h"
#include "printer/page_recorder.h"
#include "printer/paper_tables.h"
#include "printer/printer_settings.h"
#include "printer/report_paper.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
namespace document {
class ReportDocument;
}
namespace emf {
class TMetafile;
}
namespace platform {
class TPrinter;
}
namespace storage {
class TQRPageList;
}
namespace storage {
class TQRStream;
}

namespace printer {

class ExportFilter;

enum class PrinterState : uint8_t { Idle = 0, Busy = 1, Complete = 2 };
enum class OutputTarget : uint8_t { ToMetafile = 0, ToPrinter = 1 };

// Notifications, as window messages (see window_messages.h).
inline constexpr unsigned WM_QR_PROGRESS = 1024;       // posted to PreviewClient; wParam: percent
inline constexpr unsigned WM_QR_PAGES = 1025;          // posted to PreviewClient; wParam: ReadyPages
inline constexpr unsigned WM_QR_PRINT = 1026;          // posted to HostReport
inline constexpr unsigned WM_QR_PREVIEWCLOSING = 1028; // sent to HostReport; lParam: the printer

// Holds one report document as pages (metafiles in a page list) and moves it
// between the places a document lives: it records pages a report engine
// draws (into the page list, or straight onto the printer), loads a saved
// report file, saves it again, hands it to a preview and prints it.
//
// Lengths are tenths of a millimetre; pixels are output-device pixels.
//
// It keeps the document's state and notifications and hands the work to its
// parts: the page being recorded (PageRecorder), the held pages
// (HeldDocument), print jobs (PrintJob), coordinates (PageCoordinates),
// and the device with its paper (ReportPaper).
//
// Lifetime: the host creates a report printer with new and ends it with
// Release(). Creation, SelectPrinter, FinishDocument and PrintPages let the
// application process pending messages, and a handler run meanwhile (the
// preview closing, say) may release the printer; Release() then only marks
// it, and the printer deletes itself when the outermost of those operations
// returns (DeferredRelease). Callers that keep a pointer across such an operation hold a
// QPointer, which turns null once the printer is gone.
class TQRPrinter : public QObject {
    Q_OBJECT
public:
    TQRPrinter();
    ~TQRPrinter() override;

    // Destroys the printer now, or as soon as its own message-pumping
    // operation returns. The caller must not use the pointer afterwards.
    void Release() { m_release.Release(); }

    // --- members the host sets directly ---
    printer::OutputTarget OutputTarget = printer::OutputTarget::ToMetafile;
    int32_t FirstPage = 0; // 0: from the first page
    int32_t LastPage = 0;  // 0: to the last page
    QString DocumentTitle;
    QPointer<QObject> PreviewClient; // not owned
    QPointer<QObject> HostReport;    // not owned
    bool FromFile = false;
    std::function<void(QObject* sender)> PreviewRequested;
    std::function<void(QObject* sender)> PrintSetupRequested;
    std::function<void(ExportFilter* filter)> ExportRequested;
    std::function<void(TQRPrinter* sender)> PrintFinished;
    std::function<void(TQRPrinter* sender)> PreviewClosed;
    // Called by PrintPages after each page of the range it has drawn, with
    // the pages drawn so far and the pages in the range; returning false
    // aborts the job there, as a cancel does (CancelRequested is left alone).
    std::function<bool(int32_t printed, int32_t pages)> PagePrinted;

    // --- state ---
    PrinterState State() const { return m_state; }
    int32_t TotalPages() const { return m_totalPages; }
    int32_t CurrentPage() const { return m_currentPage; }
    bool CancelRequested() const { return m_cancelRequested; }
    bool PrinterAvailable() const { return m_paper.PrinterAvailable(); }
    int32_t OriginLeft() const { return m_coordinates.OriginLeft(); }
    int32_t OriginTop() const { return m_coordinates.OriginTop(); }
    long double XScale() const { return m_coordinates.XScale(); }
    long double YScale() const { return m_coordinates.YScale(); }
    platform::TPrinter& DevicePrinter() { return m_paper.Device(); }
    const platform::TPrinter& DevicePrinter() const { return m_paper.Device(); }
    TPrinterSettings& DeviceSettings() { return m_paper.Settings(); }
    const TPrinterSettings& DeviceSettings() const { return m_paper.Settings(); }
    const storage::TQRPageList& Pages() const { return m_document.Pages(); }
    // The page stream this printer holds, or none.
    const storage::TQRStream* DocumentStream() const { return m_document.Stream(); }
    // The drawing surface of the open page, or none.
    QPainter* PageCanvas() const { return m_recorder.Canvas(); }
    const emf::TMetafile* DrawingMetafile() const { return m_recorder.Metafile(); }

    int32_t ReadyPages() const { return m_readyPages; }
    void SetReadyPages(int32_t pages);
    int32_t ProgressPercent() const { return m_progressPercent; }
    void SetProgressPercent(int32_t percent);
    bool PreviewOpen() const { return m_previewOpen; }
    void SetPreviewOpen(bool open);

    // --- document production ---
    void StartDocument();
    void NewPage();
    void FinishDocument();
    void AbandonDocument();
    void CancelJob() { m_cancelRequested = true; }
    void ResetDocument();

    // --- the held document ---
    void LoadReportFile(const QString& fileName);
    // As LoadReportFile, the pages read the way the file's header says they
    // were written (Compression follows it), from one opening of the file.
    void LoadReportFileAsWritten(const QString& fileName);
    void SaveReportFile(const QString& fileName);
    std::unique_ptr<emf::TMetafile> GetPageMetafile(int32_t pageNumber);
    // The document held now, whose pages any thread may read for as long as
    // it keeps the pointer; once this printer lets the document go (another
    // document, a reset, its own end) it gives no more pages.
    std::shared_ptr<document::ReportDocument> SharedDocument() const { return m_document.SharedDocument(); }
    void OpenPreview();
    void PrintPages();
    void RunPrintSetup(QObject* sender);
    void ExportThroughFilter(ExportFilter* filter);
    // Called by the standard preview window as it closes. The host may
    // release this printer before the call returns.
    void ClosePreviewWindow(QObject* window);

    // --- coordinates (tenths of a millimetre to output pixels) ---
    int32_t XPositionPixels(long double x) const { return m_coordinates.XPositionPixels(x); }
    int32_t YPositionPixels(long double y) const { return m_coordinates.YPositionPixels(y); }
    int32_t XPixels(long double x) const { return m_coordinates.XPixels(x); }
    int32_t YPixels(long double y) const { return m_coordinates.YPixels(y); }

    // --- paper and device, through DeviceSettings ---
    TQRPaperSize PaperSize() const { return DeviceSettings().PaperSize(); }
    void SetPaperSize(TQRPaperSize size) { DeviceSettings().SetPaperSize(size); }
    TPrinterOrientation Orientation() const { return DeviceSettings().Orientation(); }
    void SetOrientation(TPrinterOrientation orientation) { DeviceSettings().SetOrientation(orientation); }
    int32_t SheetWidth() const { return DeviceSettings().SheetWidth(); }
    void SetSheetWidth(int32_t tenths) { DeviceSettings().SetSheetWidth(tenths); }
    int32_t SheetLength() const { return DeviceSettings().SheetLength(); }
    void SetSheetLength(int32_t tenths) { DeviceSettings().SetSheetLength(tenths); }
    void SetCopies(int32_t copies) { DeviceSettings().SetCopies(copies); }
    void SetOutputBin(TQRBin bin) { DeviceSettings().SetOutputBin(bin); }
    int32_t PaperWidthTenths() const { return m_paper.WidthTenths(); }
    int32_t PaperLengthTenths() const { return m_paper.LengthTenths(); }
    void SelectPrinter(int index);
    void SetCompression(bool compress) { m_document.SetCompressPages(compress); }
    bool Compression() const;

private:
    // Loads the file with its pages read as `compressed` says, or as its
    // header says when it says nothing.
    void LoadReport(const QString& fileName, std::optional<bool> compressed);
    bool PageInRange() const;
    void OpenPage();
    void ClosePage();
    void StoreRecordedPage();
    void GuessPaper(const emf::TMetafile& firstPage);

    DeferredRelease m_release{[this] { delete this; }};
    ReportPaper m_paper;
    PageCoordinates m_coordinates;
    HeldDocument m_document;
    PageRecorder m_recorder;

    PrinterState m_state = PrinterState::Idle;
    int32_t m_totalPages = 0;
    int32_t m_currentPage = 0;
    int32_t m_readyPages = 0;
    int32_t m_progressPercent = 0;
    bool m_cancelRequested = false;
    bool m_previewOpen = false;
};

} // namespace printer
