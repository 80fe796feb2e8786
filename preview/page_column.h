#pragma once

#include <QSize>

#include <vector>

namespace preview {

// The pages of a continuous view, one under another with a gap between them:
// each page's image size and where its image starts, top to bottom.
class PageColumn {
public:
    static constexpr int Gap = 8;

    // `sizes` holds each page's image size, page 1 first.
    void Assign(std::vector<QSize> sizes);
    int Count() const { return int(m_sizes.size()); }
    // Page n's image (1-based): its size and its top in the column.
    QSize Size(int page) const { return m_sizes[size_t(page - 1)]; }
    int Top(int page) const { return m_tops[size_t(page - 1)]; }
    int Height() const;
    int Width() const { return m_width; }
    // The page whose image or the gap under it holds height y (clamped to
    // the first and the last page); 0 without pages.
    int PageAt(int y) const;

private:
    std::vector<QSize> m_sizes;
    std::vector<int> m_tops;
    int m_width = 0;
};

} // namespace preview
