/*
 * Formats page numbers as compact ranges, sorting and removing duplicates first so that each run
 * can be found in one pass.
 */
#include "tools/page_ranges.h"

#include <algorithm>

namespace qrptool {

std::string PageRangeText(int32_t first, int32_t last) {
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

std::string PageRangesText(std::vector<int32_t> pages) {
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    std::string text;
    for (size_t start = 0; start < pages.size();) {
        size_t end = start;
        // Widened to 64 bits so that adding 1 to INT32_MAX cannot overflow. For 1, 3, 4, 5 the
        // runs are "1" and "3-5".
        while (end + 1 < pages.size() && int64_t(pages[end + 1]) == int64_t(pages[end]) + 1)
            ++end;
        text += (text.empty() ? "" : ", ") + PageRangeText(pages[start], pages[end]);
        start = end + 1;
    }
    return text;
}

} // namespace qrptool
