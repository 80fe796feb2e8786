#pragma once

#include "platform/result.h"

#include <cstdint>
#include <optional>
#include <span>

namespace emf {

// One record of an EMF, sliced out of the page: its type, where it starts and
// exactly its own bytes (the 8-byte type/size header included, so that the
// offsets stored inside a record, which count from its start, index `data`).
struct EmfRecord {
    uint32_t type = 0;
    uint64_t offset = 0;
    std::span<const uint8_t> data;
};

// Walks the records of an EMF in order. Each record's size is checked before
// it is handed out: at least 8, a multiple of 4 and inside the data. A bad
// size ends the walk with an error, because the next record cannot be found.
// The walk also ends after the EOF record; bytes after it are ignored.
class EmfRecordWalker {
public:
    explicit EmfRecordWalker(std::span<const uint8_t> page) : m_page(page) {}

    // The next record, nullopt at the end, or an error when the framing is
    // broken at the current position.
    platform::Result<std::optional<EmfRecord>> Next();

private:
    std::span<const uint8_t> m_page;
    size_t m_offset = 0;
    bool m_done = false;
};

} // namespace emf
