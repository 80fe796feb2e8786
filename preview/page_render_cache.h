#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <functional>

class QPainter;

// The rendered pixels of one preview image, so that paints, scrolls and
// exposes copy pixels instead of replaying the page's metafile.
//
// The buffer is kept at the screen's device pixel ratio, so a HiDPI screen
// gets the page drawn at its own resolution rather than an upscaled one. It
// covers the whole image while that stays within MaxDevicePixels; beyond (the
// high zooms) it covers the exposed part with one exposed size of margin on
// each side and moves when the view leaves it. Within the buffer only what has
// been asked for is rendered: a paint renders the exposed part it lacks, and
// RenderRest fills the remainder when the application is idle.
//
// The buffer is opaque: whatever the page leaves unpainted is filled with the
// ground colour the paint names (the background behind the page), so that a
// paint is a plain copy rather than a blend.
class TPageRenderCache {
public:
    // Draws the whole image in image coordinates onto the given painter.
    using Renderer = std::function<void(QPainter&)>;

    static constexpr qint64 MaxDevicePixels = 16 * 1024 * 1024;

    // Forgets every rendered pixel: the page changed.
    void Clear();

    // Copies `exposed` (image coordinates) onto `target`, rendering first the
    // part of it that is not in the buffer yet. A change of image size, pixel
    // ratio or ground colour clears the buffer.
    void Paint(QPainter& target, const QRect& exposed, const QSize& imageSize, qreal pixelRatio,
               const QColor& ground, const Renderer& render);

    // Renders whatever part of the buffer is still blank. Returns false when
    // there was nothing to do.
    bool RenderRest(const Renderer& render);

    // The buffer holds every pixel it covers (also when it is empty).
    bool Complete() const;

    // What the buffer covers, in image coordinates (for tests).
    QRect Window() const { return m_window; }

private:
    void PlaceWindow(const QRect& exposed);
    void Render(const QRect& area, const Renderer& render);

    QImage m_buffer;
    QRect m_window;
    QRegion m_rendered;
    QSize m_imageSize;
    qreal m_pixelRatio = 0;
    QColor m_ground;
};
