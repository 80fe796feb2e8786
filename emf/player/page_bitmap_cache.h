#pragma once

#include "emf/dib/dib.h"
#include "emf/format/emf_record_structs.h"

#include <QImage>

#include <cstdint>
#include <deque>
#include <optional>

namespace emf {

// The bitmaps one page has decoded. Each record carries its own copy of its
// bitmap, and report pages draw the same logo or stamp in many records; the
// page decodes such a bitmap once. A bitmap is known by its bytes (header,
// colour table and bits), its colour usage, the band of scan lines drawn and
// how its alpha is read, which is all the decoded image depends on. The
// cache keeps up to MaxPixels decoded pixels in up to MaxEntries bitmaps,
// dropping the oldest first.
class PageBitmapCache {
public:
    static constexpr int64_t MaxPixels = 32ll * 1024 * 1024;
    static constexpr size_t MaxEntries = 256;

    std::optional<QImage> Find(const DibRef& dib, uint32_t scanCount, DibAlpha alpha) const;
    void Add(const DibRef& dib, uint32_t scanCount, DibAlpha alpha, const QImage& image);

private:
    struct Entry {
        size_t hash;
        DibRef dib; // spans into the page, which outlives its playback
        uint32_t scanCount;
        DibAlpha alpha;
        QImage image;
    };
    static size_t Hash(const DibRef& dib, uint32_t scanCount, DibAlpha alpha);
    static bool Same(const Entry& entry, const DibRef& dib, uint32_t scanCount, DibAlpha alpha);

    std::deque<Entry> m_entries;
    int64_t m_pixels = 0;
};

} // namespace emf
