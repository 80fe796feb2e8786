/*
 * Looks up decoded bitmaps by the DIB they came from and bounds what is held. A caller tries Find
 * first and hands the image it decoded after a miss to Add, which does not look for an equal entry
 * itself. New entries go to the back of the deque and evictions come from the front, with m_pixels
 * kept equal to the sum of the held images' pixels.
 */
#include "emf/player/page_bitmap_cache.h"

#include <algorithm>
#include <functional>
#include <string_view>

using namespace platform;

namespace emf {

namespace {

std::string_view View(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

int64_t Pixels(const QImage& image) {
    return int64_t(image.width()) * image.height();
}

} // namespace

size_t PageBitmapCache::Hash(const DibRef& dib, uint32_t scanCount, DibAlpha alpha) {
    const std::hash<std::string_view> hash;
    size_t h = hash(View(dib.bmi));
    for (size_t part : {hash(View(dib.bits)), size_t(dib.usage), size_t(scanCount), size_t(alpha)})
        h = h * 1'000'003 ^ part;
    return h;
}

// Equal hashes are not trusted: a page may be made to collide.
bool PageBitmapCache::Same(const Entry& entry, const DibRef& dib, uint32_t scanCount, DibAlpha alpha) {
    return entry.scanCount == scanCount && entry.alpha == alpha && entry.dib.usage == dib.usage &&
           std::ranges::equal(entry.dib.bmi, dib.bmi) && std::ranges::equal(entry.dib.bits, dib.bits);
}

std::optional<QImage> PageBitmapCache::Find(const DibRef& dib, uint32_t scanCount, DibAlpha alpha) const {
    const size_t hash = Hash(dib, scanCount, alpha);
    // The stored hash is compared first, so the bitmap's bytes are normally walked only for a
    // likely match.
    for (const Entry& entry : m_entries)
        if (entry.hash == hash && Same(entry, dib, scanCount, alpha))
            return entry.image;
    return std::nullopt;
}

void PageBitmapCache::Add(const DibRef& dib, uint32_t scanCount, DibAlpha alpha, const QImage& image) {
    const int64_t pixels = Pixels(image);
    // Without this exit the loop below would empty the deque and then call front() on it; with it,
    // an empty cache has room for the image.
    if (pixels > MaxPixels)
        return;
    while (m_pixels + pixels > MaxPixels || m_entries.size() >= MaxEntries) {
        m_pixels -= Pixels(m_entries.front().image);
        m_entries.pop_front();
    }
    m_entries.push_back({Hash(dib, scanCount, alpha), dib, scanCount, alpha, image});
    m_pixels += pixels;
}

} // namespace emf
