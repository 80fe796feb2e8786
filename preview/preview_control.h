#pragma once

#include "printer/preview_interface.h"
#include "printer/report_printer.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <functional>

namespace preview {

class TQRPreviewImage;

// The preview control: a scroll box showing one page of a report printer's
// document at a zoom, as its single child PageImage. While it shows a
// printer's document it is that printer's PreviewClient and receives its page
// and progress notifications, which it passes on through OnPageAvailable and
// OnProgressUpdate.
//
// Geometry: "control width/height" is the control's outer size; the image is
// the page at the zoom plus 4 pixels each way for the frame and shadow,
// centred along each axis where it is smaller than the control; the scroll
// ranges follow the image's extent.
class TQRPreview : public QAbstractScrollArea, public printer::ReportPrinterClient {
    Q_OBJECT

public:
    enum TZoomMode { zmFitPage = 0, zmFitWidth = 1, zmFixed = 2 };

    using TQRPageAvailableEvent = std::function<void(TQRPreview* Sender, int PageNum)>;
    using TQRProgressUpdateEvent = std::function<void(TQRPreview* Sender, int Progress)>;

    static constexpr int MinZoom = 2;
    static constexpr int MaxZoom = 2000;

    explicit TQRPreview(QWidget* owner = nullptr);
    ~TQRPreview() override;

    TQRPreviewImage* PageImage() const { return m_pageImage; }

    printer::TQRPrinter* ReportPrinter() const { return m_reportPrinter; }
    // Attaches to a printer (or detaches with none) and shows its page 1.
    void SetReportPrinter(printer::TQRPrinter* printer);
    // The printer is going away: let go of it.
    void DetachReportPrinter() override { SetReportPrinter(nullptr); }

    int PageNumber() const { return m_pageNumber; }
    // Goes to page n; numbers outside 1..TotalPages are ignored.
    void SetPageNumber(int n);

    int Zoom() const { return m_zoom; }
    // A fixed zoom in percent; values outside 2..2000 are ignored.
    void SetZoom(int zoom);
    TZoomMode ZoomMode() const { return m_zoomMode; }

    void FitPage();
    void FitWidth();
    // Sizes and places the page image for the zoom and scrolls to the top left.
    void ApplyZoom();
    // Shows the page the image waits for, at page width, once the printer has it.
    void ShowPendingPage();

    TQRPageAvailableEvent OnPageAvailable;
    TQRProgressUpdateEvent OnProgressUpdate;

protected:
    bool event(QEvent* event) override;
    // Receives the viewport's resizes (scroll bars shown or hidden).
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Page Up, Page Down, Home and End belong to the window's paging; the
    // control leaves them alone (the arrow keys still scroll).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void HandleResize();
    void HandleMessage(unsigned msg, int value);
    void Detach();
    void UpdateScrollRanges();
    void PlaceImage();
    double PaperWidthPixels() const;
    double PaperLengthPixels() const;

    TQRPreviewImage* m_pageImage = nullptr;
    QPointer<printer::TQRPrinter> m_reportPrinter;
    int m_pageNumber = 1;
    int m_zoom = 100;
    TZoomMode m_zoomMode = zmFixed;
    // Where the image sits in the scrolled area (left and top before scrolling).
    QPoint m_imageOrigin;
};

} // namespace preview
