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
    m_cache.Clear();
    if (m_reportPrinter != nullptr)
        m_pageMetafile = m_reportPrinter->GetPageMetafile(pageNumber);
    DrawPage();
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
    if (!m_cache.Holds(look, exposed))
        DrawFor(look, exposed);
    if (!m_cache.Holds(look, exposed)) {
        painter.fillRect(exposed, look.ground);
        PaintBlankPage(painter, size());
    }
    m_cache.Paint(painter, look, exposed);
}

void TQRPreviewImage::resizeEvent(QResizeEvent* event) {
    m_drawing.Cancel();
    m_cache.Clear();
    QWidget::resizeEvent(event);
}

ImageLook TQRPreviewImage::Look() const {
    return {size(), devicePixelRatioF(), palette().color(backgroundRole())};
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
    m_cache.Store(raster, std::move(pixels));
    update(raster.window);
}

} // namespace preview
