#include "preview/preview_image.h"

#include "emf/format/metafile.h"
#include "preview/page_painting.h"
#include "printer/report_printer.h"

#include <QPaintEvent>
#include <QPainter>

TQRPreviewImage::TQRPreviewImage(QWidget* owner) : QWidget(owner) {
    setGeometry(0, 0, 100, 50);
    // Every pixel is painted here (the ground where the page leaves any), so
    // the viewport need not be painted beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_renderRestTimer.setSingleShot(true);
    m_renderRestTimer.setInterval(0);
    connect(&m_renderRestTimer, &QTimer::timeout, this, &TQRPreviewImage::RenderRest);
}

TQRPreviewImage::~TQRPreviewImage() = default;

void TQRPreviewImage::ShowPage(int pageNumber) {
    m_pageNumber = pageNumber;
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
void TQRPreviewImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QColor ground = palette().color(backgroundRole());
    if (!PageReady()) {
        painter.fillRect(event->rect(), ground);
        return;
    }
    m_cache.Paint(painter, event->rect(), size(), devicePixelRatioF(), ground,
                  [this](QPainter& target) { RenderPage(target); });
    if (!m_cache.Complete())
        m_renderRestTimer.start();
}

void TQRPreviewImage::resizeEvent(QResizeEvent* event) {
    m_cache.Clear();
    QWidget::resizeEvent(event);
}

// Fills the rest of the cache once the application is idle, so that the
// first scroll after a page change copies pixels too.
void TQRPreviewImage::RenderRest() {
    if (PageReady())
        m_cache.RenderRest([this](QPainter& target) { RenderPage(target); });
}

void TQRPreviewImage::RenderPage(QPainter& painter) const {
    PaintPreviewPage(painter, size(), m_pageMetafile.get());
}
