/*
 * Decides which part of an image to draw, draws it into a buffer and copies from that buffer on
 * later paints. RasterFor picks the window, Render fills it without touching the members, and
 * Store keeps the pixels with the raster that describes them. Holds and Paint rely on that pair
 * matching, so Clear and Store replace both together.
 */
#include "preview/page_render_cache.h"

#include <QPainter>

#include <cmath>

namespace preview {

namespace {
QSize DeviceSize(const QSize& size, qreal pixelRatio) {
    return {static_cast<int>(std::ceil(size.width() * pixelRatio)),
            static_cast<int>(std::ceil(size.height() * pixelRatio))};
}

qint64 DevicePixels(const QSize& size, qreal pixelRatio) {
    const QSize device = DeviceSize(size, pixelRatio);
    return static_cast<qint64>(device.width()) * device.height();
}
} // namespace

bool PageRaster::Covers(const ImageLook& wanted, const QRect& exposed) const {
    return look == wanted && !window.isEmpty() && window.contains(exposed & QRect(QPoint(0, 0), look.size));
}

PageRaster PageRenderCache::RasterFor(const ImageLook& look, const QRect& exposed) {
    const QRect whole(QPoint(0, 0), look.size);
    const QRect area = exposed & whole;
    QRect window = whole;
    // The margin makes the window up to nine times the exposed area. In the middle of a large
    // image, an exposed 1000 x 800 at a ratio of 2 becomes 6000 x 4800 device pixels, 28.8 million
    // and over the budget, so the next step falls back to the exposed part.
    if (DevicePixels(window.size(), look.pixelRatio) > MaxDevicePixels)
        window = area.adjusted(-area.width(), -area.height(), area.width(), area.height()) & whole;
    if (DevicePixels(window.size(), look.pixelRatio) > MaxDevicePixels)
        window = area;
    return {look, window};
}

// The pixel ratio is a scale of the painter's own transform rather than the
// buffer's, so that the page's text is laid out and its glyphs cached at the
// device's pixel size.
QImage PageRenderCache::Render(const PageRaster& raster, const Renderer& render) {
    QImage pixels(DeviceSize(raster.window.size(), raster.look.pixelRatio), QImage::Format_RGB32);
    if (pixels.isNull())
        return pixels;
    QPainter painter(&pixels);
    painter.scale(raster.look.pixelRatio, raster.look.pixelRatio);
    painter.translate(-raster.window.topLeft());
    painter.setClipRect(raster.window);
    // A new QImage holds uninitialised pixels, so the ground has to be filled before the page is
    // drawn.
    painter.fillRect(raster.window, raster.look.ground);
    render(painter);
    painter.end();
    return pixels;
}

void PageRenderCache::Clear() {
    m_buffer = QImage();
    m_raster = PageRaster();
}

void PageRenderCache::Store(const PageRaster& raster, QImage pixels) {
    m_buffer = std::move(pixels);
    m_raster = raster;
}

bool PageRenderCache::Holds(const ImageLook& look, const QRect& exposed) const {
    return m_raster.Covers(look, exposed);
}

void PageRenderCache::Paint(QPainter& target, const ImageLook& look, const QRect& exposed) const {
    if (m_raster.look != look)
        return;
    const QRect area = exposed & m_raster.window;
    if (area.isEmpty())
        return;
    const qreal ratio = look.pixelRatio;
    // The buffer is addressed in device pixels: with the window at (100, 50), the area at (120,
    // 60) and a ratio of 2, copying starts at (40, 20).
    const QPointF source = QPointF(area.topLeft() - m_raster.window.topLeft()) * ratio;
    target.drawImage(QRectF(area), m_buffer, QRectF(source, QSizeF(area.size()) * ratio));
}

} // namespace preview
