#include "preview/preview_image.h"

#include "emf/format/metafile.h"
#include "preview/page_painting.h"
#include "printer/report_printer.h"

#include <QPaintEvent>
#include <QPainter>

using namespace printer;
using namespace emf;
using namespace platform;

namespace preview {

TQRPreviewImage::TQRPreviewImage(QWidget* owner)
    : QWidget(owner),
      m_drawing(this, [this](const PageRaster& raster, QImage pixels) { Drawn(raster, std::move(pixels)); }) {
    setGeometry(0, 0, 100, 50);
    // Every pixel is painted here (the ground where the page leaves any), so
    // the viewport need not be painted beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TQRPreviewImage::~TQRPreviewImage() = default;

void TQRPreviewImage::ShowPage(int pageNumber) {
    m_pageNumber = pageNumber;
    m_drawing.Cancel();
    m_pageMetafile.reset();
    if (m_reportPrinter != nullptr) {
        m_drawnPages->UseDocument(m_reportPrinter->SharedDocument());
        m_pageMetafile = m_reportPrinter->GetPageMetafile(pageNumber);
    }
    emit PageFetched();
    DrawPage();
}

void TQRPreviewImage::SetQuarterTurns(int quarterTurns) {
    if (quarterTurns == m_quarterTurns)
        return;
    m_drawing.Cancel();
    m_quarterTurns = quarterTurns;
    update();
}

void TQRPreviewImage::DrawPage() {
    repaint();
}

// Without a page only the ground shows, as if the image were not there.
// Where the pixels are not drawn yet, the blank page stands for the page.
void TQRPreviewImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const ImageLook look = Look();
    const QRect exposed = event->rect();
    if (!PageReady()) {
        painter.fillRect(exposed, look.ground);
        return;
    }
    if (!m_drawnPages->Holds(m_pageNumber, look, exposed))
        DrawFor(look, exposed);
    if (!m_drawnPages->Holds(m_pageNumber, look, exposed)) {
        painter.fillRect(exposed, look.ground);
        if (!m_drawnPages->PaintScaled(m_pageNumber, painter, look))
            PaintBusyPage(painter, exposed);
    }
    m_drawnPages->Paint(m_pageNumber, painter, look, exposed);
}

bool TQRPreviewImage::PageDrawn() const {
    return PageReady() && m_drawnPages->Holds(m_pageNumber, Look(), visibleRegion().boundingRect());
}

// The blank page, with a word in the middle of what shows of it that the
// page is on its way. The word follows the view: a paint of part of it (a
// scroll) asks for the rest.
void TQRPreviewImage::PaintBusyPage(QPainter& painter, const QRect& exposed) {
    PaintBlankPage(painter, size());
    QRect shown = visibleRegion().boundingRect();
    if (shown.isEmpty())
        shown = rect();
    if (!exposed.contains(shown))
        update(shown);
    painter.setPen(Qt::darkGray);
    painter.drawText(shown, Qt::AlignCenter, tr("Drawing the page…"));
}

void TQRPreviewImage::resizeEvent(QResizeEvent* event) {
    m_drawing.Cancel();
    QWidget::resizeEvent(event);
}

ImageLook TQRPreviewImage::Look() const {
    return {size(), devicePixelRatioF(), palette().color(backgroundRole()), m_quarterTurns};
}

// Starts the drawing that `exposed` needs unless one is on its way, and gives
// a fresh one a moment to end.
void TQRPreviewImage::DrawFor(const ImageLook& look, const QRect& exposed) {
    const auto running = m_drawing.Running();
    if (running != nullptr && running->Raster().Covers(look, exposed))
        return;
    m_drawing.Start(m_pageMetafile, PageRenderCache::RasterFor(look, exposed));
    m_drawing.FinishWithin(BlankPageDelay);
}

// Only what the drawing covers is repainted: at high zooms a repaint of more
// would ask for yet another drawing.
void TQRPreviewImage::Drawn(const PageRaster& raster, QImage pixels) {
    m_drawnPages->Store(m_pageNumber, raster, std::move(pixels));
    update(raster.window);
}

} // namespace preview
