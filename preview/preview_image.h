#pragma once

#include "preview/page_render_cache.h"
#include "printer/report_printer.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class TMetafile;

// The page of a preview control: a child whose whole area is the page. It
// holds the metafile of the page it shows, fetched once per page change, and
// paints it stretched to its own size with a black frame and a drop shadow.
// Painting copies from a cache of rendered pixels, so that scrolling and
// repaints never replay or refetch the page.
//
// Mouse events on the image go on to the preview control (Qt passes events a
// child leaves unhandled to its parent), so mouse handlers of the control
// also see clicks on the page.
class TQRPreviewImage : public QWidget {
    Q_OBJECT

public:
    explicit TQRPreviewImage(QWidget* owner);
    ~TQRPreviewImage() override;

    TQRPrinter* ReportPrinter() const { return m_reportPrinter; }
    void SetReportPrinter(TQRPrinter* printer) { m_reportPrinter = printer; }

    // The page it was last asked to show.
    int PageNumber() const { return m_pageNumber; }
    const TMetafile* PageMetafile() const { return m_pageMetafile.get(); }
    // True exactly while a page metafile is held.
    bool PageReady() const { return m_pageMetafile != nullptr; }

    // Fetches page `pageNumber` from the report printer (none when it cannot
    // give it yet) and repaints at once.
    void ShowPage(int pageNumber);
    // Repaints the page now.
    void DrawPage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RenderRest();
    void RenderPage(QPainter& painter) const;

    QPointer<TQRPrinter> m_reportPrinter;
    int m_pageNumber = 1;
    std::unique_ptr<TMetafile> m_pageMetafile;
    TPageRenderCache m_cache;
    QTimer m_renderRestTimer;
};
