#pragma once

#include "preview/drawn_pages.h"
#include "preview/page_drawing.h"
#include "preview/page_render_cache.h"
#include "printer/report_printer.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>

namespace emf {
class TMetafile;
}

namespace preview {

// The page of a preview control: a child whose whole area is the page. It
// holds the metafile of the page it shows, fetched once per page change, and
// paints it stretched to its own size with a black frame and a drop shadow.
//
// The page is drawn on a worker thread into a cache of pixels, so that no page
// holds up the interface and paints and scrolls copy pixels. A paint that
// finds no pixels for what it shows starts the drawing and gives it
// BlankPageDelay to end; a light page is drawn by then and shows at once,
// while a heavier one shows until its drawing lands as what was drawn of it
// at another zoom, scaled, or else as a blank page (white, framed and
// shadowed) that says it is being drawn. A page change, a resize (a zoom) or
// the image's end cancels the drawing running. The pixels drawn are kept in
// a cache of a few pages and zooms (DrawnPages), which the images of one
// preview control share, so that a return to a page or a zoom shows at once.
//
// Mouse events on the image go on to the preview control (Qt passes events a
// child leaves unhandled to its parent), so mouse handlers of the control
// also see clicks on the page.
class TQRPreviewImage : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds BlankPageDelay{40};

    explicit TQRPreviewImage(QWidget* owner);
    ~TQRPreviewImage() override;

    printer::TQRPrinter* ReportPrinter() const { return m_reportPrinter; }
    void SetReportPrinter(printer::TQRPrinter* printer) { m_reportPrinter = printer; }

    // The page it was last asked to show.
    int PageNumber() const { return m_pageNumber; }
    const emf::TMetafile* PageMetafile() const { return m_pageMetafile.get(); }
    // The same, for work that may outlive the page's stay on screen.
    std::shared_ptr<const emf::TMetafile> SharedPageMetafile() const { return m_pageMetafile; }
    // True exactly while a page metafile is held.
    bool PageReady() const { return m_pageMetafile != nullptr; }

    // Fetches page `pageNumber` from the report printer (none when it cannot
    // give it yet) and repaints at once.
    void ShowPage(int pageNumber);
    // Turns the page clockwise in quarter turns (the image's size is its
    // control's to set).
    void SetQuarterTurns(int quarterTurns);
    int QuarterTurns() const { return m_quarterTurns; }
    // Repaints the page now.
    void DrawPage();

    // Shares the pages drawn with another image of the same control.
    void ShareDrawnPages(std::shared_ptr<preview::DrawnPages> pages) { m_drawnPages = std::move(pages); }
    const std::shared_ptr<preview::DrawnPages>& SharedDrawnPages() const { return m_drawnPages; }
    // Whether the page is drawn on screen: false while its drawing runs.
    bool PageDrawn() const;

    // The drawing of the page under way, or null.
    std::shared_ptr<const PageDrawing::Job> Drawing() const { return m_drawing.Running(); }

signals:
    // ShowPage has fetched a page (or found none).
    void PageFetched();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ImageLook Look() const;
    void DrawFor(const ImageLook& look, const QRect& exposed);
    void Drawn(const PageRaster& raster, QImage pixels);
    void PaintBusyPage(QPainter& painter, const QRect& exposed);

    QPointer<printer::TQRPrinter> m_reportPrinter;
    int m_pageNumber = 1;
    std::shared_ptr<const emf::TMetafile> m_pageMetafile;
    std::shared_ptr<preview::DrawnPages> m_drawnPages = std::make_shared<preview::DrawnPages>();
    PageDrawing m_drawing;
    int m_quarterTurns = 0;
};

} // namespace preview
