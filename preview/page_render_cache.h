#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>

class QPainter;

namespace preview {

// How a preview image is shown on its screen: its size, the screen's device
// pixel ratio, the ground colour behind the page and the quarter turns of the
// page. Pixels drawn for one look stand for no other.
struct ImageLook {
    QSize size;
    qreal pixelRatio = 0;
    QColor ground;
    int quarterTurns = 0;

    bool operator==(const ImageLook&) const = default;
};

// One drawing of a preview image: a window of it, in image coordinates, for a
// look.
struct PageRaster {
    ImageLook look;
    QRect window;

    bool operator==(const PageRaster&) const = default;
    // Whether these pixels can show `exposed` of an image of `wanted` look.
    bool Covers(const ImageLook& wanted, const QRect& exposed) const;
};

// The drawn pixels of one preview image, so that paints, scrolls and exposes
// copy pixels instead of replaying the page's metafile.
//
// A buffer is kept at the screen's device pixel ratio, so a HiDPI screen gets
// the page drawn at its own resolution rather than an upscaled one. It covers
// the whole image while that stays within MaxDevicePixels; beyond (the high
// zooms) it covers the exposed part with one exposed size of margin on each
// side, and a paint outside it needs a new drawing.
//
// Drawing (RasterFor, Render) is apart from keeping (Store, Paint), so that
// the drawing can run on another thread. A buffer is opaque: whatever the page
// leaves unpainted is the ground colour, so a paint is a plain copy.
class PageRenderCache {
public:
    // Draws the whole image in image coordinates onto the given painter.
    using Renderer = std::function<void(QPainter&)>;

    static constexpr qint64 MaxDevicePixels = 16 * 1024 * 1024;

    // The drawing a paint of `exposed` needs: the whole image when it fits the
    // budget; otherwise the exposed part with a margin of its own size around
    // it, or only the exposed part when even that is too much.
    static PageRaster RasterFor(const ImageLook& look, const QRect& exposed);
    // Draws the raster's window of the image at the look's pixel ratio: the
    // ground, then `render`. Safe on any thread.
    static QImage Render(const PageRaster& raster, const Renderer& render);

    // Forgets the pixels: the page changed.
    void Clear();
    // Keeps `pixels`, drawn as `raster` by Render.
    void Store(const PageRaster& raster, QImage pixels);
    // Whether the buffer holds all of `exposed` for an image of this look.
    bool Holds(const ImageLook& look, const QRect& exposed) const;
    // Copies onto `target` what the buffer holds of `exposed` (image
    // coordinates), nothing when it was drawn for another look.
    void Paint(QPainter& target, const ImageLook& look, const QRect& exposed) const;

    // What the buffer covers, in image coordinates (for tests).
    QRect Window() const { return m_raster.window; }
    const PageRaster& Raster() const { return m_raster; }
    const QImage& Buffer() const { return m_buffer; }

private:
    QImage m_buffer;
    PageRaster m_raster;
};

} // namespace preview
