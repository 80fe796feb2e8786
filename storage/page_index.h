#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Where page records start, as far as the page list has learnt them by
// following record links: a start is noted only for a record a link walk
// reached and found numbered as expected, so the index never offers a page
// the walk could not reach; it only shortens the way to it.
//
// One 32-bit offset per page. A report of more pages than MaxSlots keeps
// every stride-th page only (the pages between are a short walk from the one
// before), so the index never takes more than MaxSlots * 4 bytes whatever a
// header claims. Not locked: the page list guards it with its own lock.
class TPageIndex {
public:
    static constexpr int32_t MaxSlots = 1 << 20;

    struct Known {
        int32_t page;
        int32_t start;
    };

    // Forgets every start; at most `pages` pages are expected.
    void Reset(int64_t pages);
    void Note(int32_t page, int32_t start);
    // The known record whose page is nearest to page, if any is known.
    std::optional<Known> Nearest(int32_t page) const;

private:
    int32_t m_stride = 1;
    std::vector<int32_t> m_starts; // by (page - 1) / stride; 0 where unknown
};
