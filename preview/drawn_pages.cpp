/*
 * Keeps page drawings in a list ordered by use, each identified by its page and look. Store and
 * Paint bring an entry to the front, Trim drops entries from the back, and Holds and PaintScaled
 * leave the order alone. Entries do not record their document, so UseDocument has to be called on
 * a change of document before anything is looked up.
 */
#include "preview/drawn_pages.h"

#include <QPainter>

#include <algorithm>

namespace preview {

void DrawnPages::UseDocument(const std::shared_ptr<const void>& document) {
    // The weak pointer does not keep the document alive. Locking it before comparing means that a
    // new document at a freed one's address is not taken for the old one; an expired or null
    // document clears the cache.
    const std::shared_ptr<const void> held = m_document.lock();
    if (held != nullptr && held == document)
        return;
    Clear();
    m_document = document;
}

void DrawnPages::Store(int page, const PageRaster& raster, QImage pixels) {
    auto found = Find(page, raster.look);
    if (found != m_entries.end())
        m_entries.erase(found);
    Entry entry;
    entry.page = page;
    entry.pixels.Store(raster, std::move(pixels));
    m_entries.push_front(std::move(entry));
    Trim();
}

bool DrawnPages::Holds(int page, const ImageLook& look, const QRect& exposed) const {
    const auto found = Find(page, look);
    return found != m_entries.end() && found->pixels.Holds(look, exposed);
}

void DrawnPages::Paint(int page, QPainter& target, const ImageLook& look, const QRect& exposed) {
    const auto found = Find(page, look);
    if (found == m_entries.end())
        return;
    found->pixels.Paint(target, look, exposed);
    // Relinks the entry at the front without copying its pixels.
    m_entries.splice(m_entries.begin(), m_entries, found);
}

// The newest drawing of the whole page at the same pixel ratio and ground.
bool DrawnPages::PaintScaled(int page, QPainter& target, const ImageLook& look) const {
    // The first match is the most recently used one. A drawing of part of a page is passed over,
    // because stretched to the full size it would show that part in the wrong place.
    for (const Entry& entry : m_entries) {
        const PageRaster& raster = entry.pixels.Raster();
        if (entry.page != page || raster.look.pixelRatio != look.pixelRatio ||
            raster.look.ground != look.ground || raster.look.quarterTurns != look.quarterTurns ||
            raster.window != QRect(QPoint(0, 0), raster.look.size))
            continue;
        target.save();
        target.setRenderHint(QPainter::SmoothPixmapTransform);
        target.drawImage(QRectF(QPointF(0, 0), QSizeF(look.size)), entry.pixels.Buffer());
        target.restore();
        return true;
    }
    return false;
}

void DrawnPages::Clear() {
    m_entries.clear();
    m_document.reset();
}

qint64 DrawnPages::DevicePixels() const {
    // Widths are widened to 64 bits before multiplying, so large images do not overflow int.
    qint64 total = 0;
    for (const Entry& entry : m_entries)
        total += qint64(entry.pixels.Buffer().width()) * entry.pixels.Buffer().height();
    return total;
}

std::list<DrawnPages::Entry>::iterator DrawnPages::Find(int page, const ImageLook& look) {
    return std::find_if(
        m_entries.begin(), m_entries.end(),
        [&](const Entry& entry) { return entry.page == page && entry.pixels.Raster().look == look; });
}

std::list<DrawnPages::Entry>::const_iterator DrawnPages::Find(int page, const ImageLook& look) const {
    return std::find_if(
        m_entries.begin(), m_entries.end(),
        [&](const Entry& entry) { return entry.page == page && entry.pixels.Raster().look == look; });
}

// The newest entry always stays, however large, so that the page on screen
// keeps its pixels.
void DrawnPages::Trim() {
    // Two entries of 20 million pixels exceed the 33,554,432 allowed, so the older one goes; a
    // single entry of 40 million stays.
    while (m_entries.size() > 1 && (int(m_entries.size()) > MaxPages || DevicePixels() > MaxDevicePixels))
        m_entries.pop_back();
}

} // namespace preview
