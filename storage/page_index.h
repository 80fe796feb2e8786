#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace storage {

// What the page list has learnt of a report's records while walking their
// links: where the record of each page starts, and which neighbouring
// records link to each other both ways (the forward link of page k's record
// is the start of page k + 1's, whose back link is the start of page k's).
// A walk that stands on a known record crosses such linked steps in memory;
// it reads exactly what a walk through the file would, so it ends on the same
// record, or fails on the same page, only sooner.
//
// Facts are noted only as walks read them, so the index never grows past the
// records a walk has passed, and never past MaxPages pages (about 10 MB)
// whatever a header claims. Not locked: the page list guards it with its own
// lock.
class PageIndex {
public:
    static constexpr int32_t MaxPages = 1 << 21;

    void Reset();
    // Notes that the record at start is numbered page; a page that already has
    // another start keeps it.
    void Note(int32_t page, int32_t start);
    // The noted start of page's record.
    std::optional<int32_t> Start(int32_t page) const;
    // Notes that the records noted for page and page + 1, at start and
    // nextStart, link to each other both ways; ignored unless those are the
    // starts noted for them.
    void Link(int32_t page, int32_t start, int32_t nextStart);
    // The page nearest to `to` that linked steps alone lead to from `from`.
    int32_t LinkedRun(int32_t from, int32_t to) const;

private:
    bool Linked(int32_t page) const;
    // Whether the 64 steps from firstPage (the first of a word) are all linked.
    bool FullWord(int32_t firstPage) const;

    std::vector<int32_t> m_starts; // by page - 1; 0 where unknown
    std::vector<uint64_t> m_links; // bit page - 1: page and page + 1 are linked
};

} // namespace storage
