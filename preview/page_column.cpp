/*
 * Stacks page images from top to bottom and finds the page at a given height.
 */
#include "preview/page_column.h"

#include <algorithm>

namespace preview {

void PageColumn::Assign(std::vector<QSize> sizes) {
    m_sizes = std::move(sizes);
    m_tops.resize(m_sizes.size());
    m_width = 0;
    int top = Gap;
    // Heights of 100 and 200 give tops of 8 and 116, and a column height of 324.
    for (size_t i = 0; i < m_sizes.size(); ++i) {
        m_tops[i] = top;
        top += m_sizes[i].height() + Gap;
        m_width = std::max(m_width, m_sizes[i].width());
    }
}

int PageColumn::Height() const {
    return m_sizes.empty() ? 0 : m_tops.back() + m_sizes.back().height() + Gap;
}

int PageColumn::PageAt(int y) const {
    if (m_tops.empty())
        return 0;
    // The number of tops at or above y is the page number; in the gap over page 1 it is 0, raised
    // to 1.
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return std::max(1, int(after - m_tops.begin()));
}

} // namespace preview
