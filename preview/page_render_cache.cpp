#include "page_render_cache.h"

#include <QPainter>

#include <cmath>

namespace {
qint64 DevicePixels(const QSize& size, qreal pixelRatio) {
    return static_cast<qint64>(std::ceil(size.width() * pixelRatio)) *
           static_cast<qint64>(std::ceil(size.height() * pixelRatio));
}
} // namespace

void TPageRenderCache::Clear() {
    m_buffer = QImage();
    m_window = QRect();
    m_rendered = QRegion();
}

void TPageRenderCache::Paint(QPainter& target, const QRect& exposed, const QSize& imageSize, qreal pixelRatio,
                             const Renderer& render) {
    if (imageSize != m_imageSize || pixelRatio != m_pixelRatio) {
        Clear();
        m_imageSize = imageSize;
        m_pixelRatio = pixelRatio;
    }
    const QRect area = exposed & QRect(QPoint(0, 0), imageSize);
    if (area.isEmpty()) {
        return;
    }
    if (!m_window.contains(area)) {
        PlaceWindow(area);
    }
    const QRegion missing = QRegion(area).subtracted(m_rendered);
    if (!missing.isEmpty()) {
        Render(missing.boundingRect(), render);
    }
    const QPointF source = QPointF(area.topLeft() - m_window.topLeft()) * m_pixelRatio;
    target.drawImage(QRectF(area), m_buffer, QRectF(source, QSizeF(area.size()) * m_pixelRatio));
}

bool TPageRenderCache::RenderRest(const Renderer& render) {
    if (Complete()) {
        return false;
    }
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
    if (DevicePixels(window.size(), m_pixelRatio) > MaxDevicePixels) {
        window = exposed;
    }
    m_window = window;
    m_rendered = QRegion();
    const QSize deviceSize(static_cast<int>(std::ceil(window.width() * m_pixelRatio)),
                           static_cast<int>(std::ceil(window.height() * m_pixelRatio)));
    m_buffer = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
    m_buffer.setDevicePixelRatio(m_pixelRatio);
}

// Clears the area to transparent (the frame leaves two corners unpainted) and
// replays the page clipped to it.
void TPageRenderCache::Render(const QRect& area, const Renderer& render) {
    QPainter painter(&m_buffer);
    painter.translate(-m_window.topLeft());
    painter.setClipRect(area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    render(painter);
    painter.end();
    m_rendered += area;
}
