#include "storage/page_index.h"

#include <algorithm>

void TPageIndex::Reset(int64_t pages) {
    m_starts.clear();
    m_starts.shrink_to_fit();
    m_stride = int32_t(std::max<int64_t>(1, (pages + MaxSlots - 1) / MaxSlots));
}

void TPageIndex::Note(int32_t page, int32_t start) {
    if (page < 1 || start <= 0 || (page - 1) % m_stride != 0)
        return;
    auto slot = size_t((page - 1) / m_stride);
    if (slot >= size_t(MaxSlots))
        return;
    if (slot >= m_starts.size())
        m_starts.resize(slot + 1, 0);
    m_starts[slot] = start;
}

// Looks outward from the page's own slot; the first start found on either
// side is the nearest on that side.
std::optional<TPageIndex::Known> TPageIndex::Nearest(int32_t page) const {
    if (page < 1 || m_starts.empty())
        return std::nullopt;
    auto slots = int64_t(m_starts.size());
    int64_t home = std::min<int64_t>((page - 1) / m_stride, slots - 1);
    std::optional<Known> best;
    auto consider = [&](int64_t slot) {
        if (slot < 0 || slot >= slots || m_starts[size_t(slot)] == 0)
            return;
        auto known = Known{int32_t(slot * m_stride + 1), m_starts[size_t(slot)]};
        if (!best || std::abs(int64_t(known.page) - page) < std::abs(int64_t(best->page) - page))
            best = known;
    };
    for (int64_t d = 0; !best && (home - d >= 0 || home + d < slots); ++d) {
        consider(home - d);
        consider(home + d + 1);
    }
    return best;
}
