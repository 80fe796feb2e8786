#pragma once

#include "preview/page_column.h"
#include "preview/page_geometry.h"
#include "printer/preview_interface.h"
#include "printer/report_printer.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
// ranges follow the image's extent. Each page is shown at its own size (see
// preview::ShownPageTenths): a page of the report's paper at the paper's, a
// page of another size or orientation at its own, so a page change lays the
// page out anew when its size differs.
//
// The view can also be continuous: every page one under another, scrolled
// through as one, the page shown being the one across the middle of the
// view (PageImage; the pages around it get images of their own); and it can
// be turned in quarter turns. Both are off until asked for.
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
    // Runs a zoom (SetZoom, FitPage, FitWidth) keeping the point of the page
    // at `anchor` of the view (by default its middle) where it is.
    void ZoomKeepingPlace(const std::function<void()>& zoom, std::optional<QPoint> anchor = std::nullopt);

    bool Continuous() const { return m_continuous; }
    // Switches between one page and every page one under another, keeping
    // the page shown.
    void SetContinuous(bool continuous);
    // Quarter turns clockwise, 0..3, of every page on screen.
    int QuarterTurns() const { return m_quarterTurns; }
    void Rotate(int quarterTurns);
    // The images of the pages around the page shown in the continuous view
    // (for tests and screenshots), hidden ones included.
    const std::vector<TQRPreviewImage*>& OtherPageImages() const { return m_otherImages; }
    // Sizes and places the page image for the zoom and scrolls to the top left.
    void ApplyZoom();
    // Shows the page the image waits for, at page width, once the printer has it.
    void ShowPendingPage();

    TQRPageAvailableEvent OnPageAvailable;
    TQRProgressUpdateEvent OnProgressUpdate;

signals:
    // The page shown changed, by the page setter or by a scroll of the
    // continuous view.
    void PageShown(int pageNumber);

protected:
    bool event(QEvent* event) override;
    // Receives the viewport's resizes (scroll bars shown or hidden).
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Page Up, Page Down, Home and End belong to the window's paging; the
    // control leaves them alone (the arrow keys still scroll). Space and
    // Shift+Space scroll a view down and up.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void HandleResize();
    void HandleMessage(unsigned msg, int value);
    void Detach();
    void UpdateScrollRanges();
    void PlaceImage();
    double PaperWidthPixels() const;
    double PaperLengthPixels() const;
    // The size page n is shown at, as far as it is known (the paper's until
    // its metafile has been seen), turned as the view is.
    preview::PaperTenths ShownTenths(int page) const;
    preview::PaperTenths PaperTenths() const;
    QSize ImageSizeFor(const preview::PaperTenths& tenths) const;
    // Notes the size of the page `image` holds; true when it differs from
    // what the layout took.
    bool NoteShownSize(const TQRPreviewImage& image);
    void PageFetched();
    // The continuous view: the column of every page, the page across the
    // middle of the view, and images for the pages that show.
    void BuildColumn();
    void LayOutColumn();
    void ScrollToPage(int page);
    TQRPreviewImage* NewPageImage();
    int ColumnLeft(int page) const;

    TQRPreviewImage* m_pageImage = nullptr;
    QPointer<printer::TQRPrinter> m_reportPrinter;
    int m_pageNumber = 1;
    int m_zoom = 100;
    TZoomMode m_zoomMode = zmFixed;
    // Where the image sits in the scrolled area (left and top before scrolling).
    QPoint m_imageOrigin;
    // The sizes of the pages seen so far, unturned; page 1 first.
    std::vector<std::optional<preview::PaperTenths>> m_seenTenths;
    bool m_continuous = false;
    int m_quarterTurns = 0;
    preview::PageColumn m_column;
    std::vector<TQRPreviewImage*> m_otherImages;
    bool m_layingOut = false;
    // The page was gone to and stays the page shown until the user scrolls.
    bool m_pagePinned = false;
    // The size the page was last laid out for; none without a printer.
    std::optional<preview::PaperTenths> m_laidOutTenths;
    std::weak_ptr<const void> m_seenDocument;
};

} // namespace preview
