#pragma once

#include "preview/page_render_cache.h"

#include <QImage>

#include <list>
#include <memory>

class QPainter;

namespace preview {

// The pixels drawn of the pages of one document, a few pages at a few looks
// (zooms), so that a return to a page or to a zoom copies pixels instead of
// drawing the page again. The most recently used are kept within
// MaxDevicePixels and MaxPages; the oldest go first. Pages of another
// document are forgotten as soon as the document changes.
class DrawnPages {
public:
    static constexpr qint64 MaxDevicePixels = 32 * 1024 * 1024;
    static constexpr int MaxPages = 64;

    // Forgets everything drawn of another document than `document`.
    void UseDocument(const std::shared_ptr<const void>& document);
    // Keeps `pixels`, drawn as `raster` of page `page`, in place of what was
    // kept of that page at that look.
    void Store(int page, const PageRaster& raster, QImage pixels);
    // Whether `exposed` of page `page` at this look is kept.
    bool Holds(int page, const ImageLook& look, const QRect& exposed) const;
    // Copies onto `target` what is kept of `exposed` of page `page` at this
    // look, and marks it as just used.
    void Paint(int page, QPainter& target, const ImageLook& look, const QRect& exposed);
    // Paints the page as kept whole at another size, scaled to this look's
    // size: a stand-in while it is drawn anew. False when none is kept.
    bool PaintScaled(int page, QPainter& target, const ImageLook& look) const;
    void Clear();

    // Device pixels kept (for tests).
    qint64 DevicePixels() const;
    int Count() const { return int(m_entries.size()); }

private:
    struct Entry {
        int page = 0;
        PageRenderCache pixels;
    };
    std::list<Entry>::iterator Find(int page, const ImageLook& look);
    std::list<Entry>::const_iterator Find(int page, const ImageLook& look) const;
    void Trim();

    std::list<Entry> m_entries; // most recently used first
    std::weak_ptr<const void> m_document;
};

} // namespace preview
