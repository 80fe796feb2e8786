#include "preview/page_render_cache.h"

#include <QPainter>

#include <cmath>

namespace {
qint64 DevicePixels(const QSize& size, qreal pixelRatio) {
    return static_cast<qint64>(std::ceil(size.width() * pixelRatio)) *
           static_cast<qint64>(std::ceil(size.height() * pixelRatio));
}
} // namespace

// The buffer itself is kept for the next page of the same size: a fresh one
// of this size costs more in page faults than rendering the visible part.
void TPageRenderCache::Clear() {
    m_window = QRect();
    m_rendered = QRegion();
}

void TPageRenderCache::Paint(QPainter& target, const QRect& exposed, const QSize& imageSize, qreal pixelRatio,
                             const QColor& ground, const Renderer& render) {
    if (imageSize != m_imageSize || pixelRatio != m_pixelRatio || ground != m_ground) {
        Clear();
        m_imageSize = imageSize;
        m_pixelRatio = pixelRatio;
        m_ground = ground;
    }
    const QRect area = exposed & QRect(QPoint(0, 0), imageSize);
    if (area.isEmpty())
        return;
    if (!m_window.contains(area))
        PlaceWindow(area);
    const QRegion missing = QRegion(area).subtracted(m_rendered);
    if (!missing.isEmpty())
        Render(missing.boundingRect(), render);
    const QPointF source = QPointF(area.topLeft() - m_window.topLeft()) * m_pixelRatio;
    target.drawImage(QRectF(area), m_buffer, QRectF(source, QSizeF(area.size()) * m_pixelRatio));
}

bool TPageRenderCache::RenderRest(const Renderer& render) {
    if (Complete())
        return false;
    Render(QRegion(m_window).subtracted(m_rendered).boundingRect(), render);
    return true;
}

bool TPageRenderCache::Complete() const {
    return QRegion(m_window).subtracted(m_rendered).isEmpty();
}

// The whole image when it fits the budget; otherwise the exposed part with a
// margin of its own size around it, or only the exposed part when even that
// is too much.
void TPageRenderCache::PlaceWindow(const QRect& exposed) {
    const QRect whole(QPoint(0, 0), m_imageSize);
    QRect window = whole;
    if (DevicePixels(window.size(), m_pixelRatio) > MaxDevicePixels) {
        window =
            exposed.adjusted(-exposed.width(), -exposed.height(), exposed.width(), exposed.height()) & whole;
    }
    if (DevicePixels(window.size(), m_pixelRatio) > MaxDevicePixels)
        window = exposed;
    m_window = window;
    m_rendered = QRegion();
    const QSize deviceSize(static_cast<int>(std::ceil(window.width() * m_pixelRatio)),
                           static_cast<int>(std::ceil(window.height() * m_pixelRatio)));
    if (m_buffer.size() != deviceSize)
        m_buffer = QImage(deviceSize, QImage::Format_RGB32);
}

// Lays the ground (the frame leaves two corners unpainted) and replays the
// page clipped to the area. The pixel ratio is a scale of the painter's own
// transform rather than the buffer's, so that the page's text is laid out
// and its glyphs cached at the device's pixel size.
void TPageRenderCache::Render(const QRect& area, const Renderer& render) {
    QPainter painter(&m_buffer);
    painter.scale(m_pixelRatio, m_pixelRatio);
    painter.translate(-m_window.topLeft());
    painter.setClipRect(area);
    painter.fillRect(area, m_ground);
    render(painter);
    painter.end();
    m_rendered += area;
}
