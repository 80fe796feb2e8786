#pragma once

#include "printer/paper_tables.h"
#include "printer/printer_settings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QPainter;
class TMetafile;
class TMetafileCanvas;
class TPrinter;
class TQRExportFilter;
class TQRPageList;
class TQRStream;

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
// Lifetime: the host creates a report printer with new and ends it with
// Release(). Creation, SelectPrinter, FinishDocument and PrintPages let the
// application process pending messages, and a handler run meanwhile (the
// preview closing, say) may release the printer; Release() then only marks
// it, and the printer deletes itself when the outermost of those operations
// returns. Callers that keep a pointer across such an operation hold a
// QPointer, which turns null once the printer is gone.
class TQRPrinter : public QObject {
    Q_OBJECT
public:
    TQRPrinter();
    ~TQRPrinter() override;

    // Destroys the printer now, or as soon as its own message-pumping
    // operation returns. The caller must not use the pointer afterwards.
    void Release();

    // --- members the host sets directly ---
    ::OutputTarget OutputTarget = ::OutputTarget::ToMetafile;
    int32_t FirstPage = 0; // 0: from the first page
    int32_t LastPage = 0;  // 0: to the last page
    QString DocumentTitle;
    QPointer<QObject> PreviewClient; // not owned
    QPointer<QObject> HostReport;    // not owned
    bool FromFile = false;
    std::function<void(QObject* sender)> PreviewRequested;
    std::function<void(QObject* sender)> PrintSetupRequested;
    std::function<void(TQRExportFilter* filter)> ExportRequested;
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
    bool PrinterAvailable() const { return m_printerAvailable; }
    int32_t OriginLeft() const { return m_originLeft; }
    int32_t OriginTop() const { return m_originTop; }
    long double XScale() const { return m_xScale; }
    long double YScale() const { return m_yScale; }
    TPrinter& DevicePrinter() const { return *m_devicePrinter; }
    TPrinterSettings& DeviceSettings() const { return *m_deviceSettings; }
    TQRPageList& Pages() const { return *m_pages; }
    // The page stream this printer holds, or none.
    TQRStream* DocumentStream() const;
    // The drawing surface of the open page, or none.
    QPainter* PageCanvas() const { return m_pageCanvas; }
    const TMetafile* DrawingMetafile() const { return m_drawingMetafile.get(); }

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
    void SaveReportFile(const QString& fileName);
    std::unique_ptr<TMetafile> GetPageMetafile(int32_t pageNumber);
    void OpenPreview();
    void PrintPages();
    void RunPrintSetup(QObject* sender);
    void ExportThroughFilter(TQRExportFilter* filter);
    // Called by the standard preview window as it closes. The host may
    // release this printer before the call returns.
    void ClosePreviewWindow(QObject* window);

    // --- coordinates (tenths of a millimetre to output pixels) ---
    int32_t XPositionPixels(long double x) const;
    int32_t YPositionPixels(long double y) const;
    int32_t XPixels(long double x) const;
    int32_t YPixels(long double y) const;

    // --- paper and device, through DeviceSettings ---
    TQRPaperSize PaperSize() const { return m_deviceSettings->PaperSize(); }
    void SetPaperSize(TQRPaperSize size) { m_deviceSettings->SetPaperSize(size); }
    TPrinterOrientation Orientation() const { return m_deviceSettings->Orientation(); }
    void SetOrientation(TPrinterOrientation orientation) { m_deviceSettings->SetOrientation(orientation); }
    int32_t SheetWidth() const { return m_deviceSettings->SheetWidth(); }
    void SetSheetWidth(int32_t tenths) { m_deviceSettings->SetSheetWidth(tenths); }
    int32_t SheetLength() const { return m_deviceSettings->SheetLength(); }
    void SetSheetLength(int32_t tenths) { m_deviceSettings->SetSheetLength(tenths); }
    void SetCopies(int32_t copies) { m_deviceSettings->SetCopies(copies); }
    void SetOutputBin(TQRBin bin) { m_deviceSettings->SetOutputBin(bin); }
    int32_t PaperWidthTenths() const;
    int32_t PaperLengthTenths() const;
    void SelectPrinter(int index);
    void SetCompression(bool compress);

private:
    // Counts the printer's own operations that are pumping messages, so that
    // a Release() from a handler run meanwhile waits until the outermost one
    // returns. Declared first in such an operation, it is the last local to go.
    class PumpScope {
    public:
        explicit PumpScope(TQRPrinter& printer) : m_printer(printer) { ++m_printer.m_pumpDepth; }
        ~PumpScope() {
            if (--m_printer.m_pumpDepth == 0 && m_printer.m_releaseRequested)
                delete &m_printer;
        }
        PumpScope(const PumpScope&) = delete;
        PumpScope& operator=(const PumpScope&) = delete;

    private:
        TQRPrinter& m_printer;
    };

    bool PageInRange() const;
    void OpenMetafilePage();
    void OpenPrinterPage();
    void ClosePage();
    void CloseMetafilePage();
    void DiscardPage();
    void UseScreenScale();
    void UsePrinterScale();
    void GuessPaper(const TMetafile& firstPage);
    void PrintHeldPages();
    void PrintPage(int32_t pageNumber);
    void DropDocumentStream();

    std::unique_ptr<TPrinter> m_devicePrinter;
    std::unique_ptr<TPrinterSettings> m_deviceSettings;
    std::unique_ptr<TQRPageList> m_pages;
    std::unique_ptr<TMetafile> m_drawingMetafile;
    std::unique_ptr<TMetafileCanvas> m_metafileCanvas;
    QPainter* m_pageCanvas = nullptr;
    bool m_holdsStream = false;

    PrinterState m_state = PrinterState::Idle;
    int32_t m_totalPages = 0;
    int32_t m_currentPage = 0;
    int32_t m_readyPages = 0;
    int32_t m_progressPercent = 0;
    bool m_cancelRequested = false;
    bool m_printerAvailable = false;
    bool m_previewOpen = false;
    int32_t m_originLeft = 0;
    int32_t m_originTop = 0;
    long double m_xScale = 1.0L;
    long double m_yScale = 1.0L;

    int m_pumpDepth = 0;
    bool m_releaseRequested = false;
};
