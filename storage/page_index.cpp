/*
 * Keeps two tables side by side, record starts by page and link bits packed 64 to a word, so that
 * LinkedRun can cross noted steps in memory. Note has to come before Link, because it sizes both
 * tables and supplies the starts that Link checks.
 */
#include "storage/page_index.h"

#include <bit>

namespace storage {

void PageIndex::Reset() {
    m_starts = {};
    m_links = {};
}

void PageIndex::Note(int32_t page, int32_t start) {
    // Zero marks an unknown slot, so such a start is refused; MaxPages bounds the resize.
    if (page < 1 || page > MaxPages || start <= 0)
        return;
    auto slot = size_t(page - 1);
    if (slot >= m_starts.size()) {
        m_starts.resize(slot + 1, 0);
        m_links.resize(slot / 64 + 1, 0);
    }
    if (m_starts[slot] == 0)
        m_starts[slot] = start;
}

std::optional<int32_t> PageIndex::Start(int32_t page) const {
    if (page < 1 || size_t(page) > m_starts.size() || m_starts[size_t(page - 1)] == 0)
        return std::nullopt;
    return m_starts[size_t(page - 1)];
}

void PageIndex::Link(int32_t page, int32_t start, int32_t nextStart) {
    // An unknown page yields nullopt, which equals no start, so a match also proves the word
    // exists.
    if (Start(page) == start && Start(page + 1) == nextStart)
        m_links[size_t(page - 1) / 64] |= uint64_t(1) << (size_t(page - 1) % 64);
}

bool PageIndex::Linked(int32_t page) const {
    return page >= 1 && size_t(page - 1) / 64 < m_links.size() &&
           (m_links[size_t(page - 1) / 64] >> (size_t(page - 1) % 64) & 1) != 0;
}

bool PageIndex::FullWord(int32_t firstPage) const {
    auto word = size_t(firstPage - 1) / 64;
    return firstPage >= 1 && size_t(firstPage - 1) % 64 == 0 && word < m_links.size() &&
           m_links[word] == ~uint64_t(0);
}

// A whole word of linked steps is crossed at once.
int32_t PageIndex::LinkedRun(int32_t from, int32_t to) const {
    int32_t page = from;
    while (page < to)
        if (page + 64 <= to && FullWord(page))
            page += 64;
        else if (Linked(page))
            ++page;
        else
            break;
    // Going back, the step's bit belongs to the lower page: from 129, FullWord(65) covers the
    // steps down to 65.
    while (page > to)
        if (page - 64 >= to && FullWord(page - 64))
            page -= 64;
        else if (Linked(page - 1))
            --page;
        else
            break;
    return page;
}

} // namespace storage
