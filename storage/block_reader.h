#pragma once

// A read-only view of a stream through one block of it held in memory, for a
// reader that looks at small pieces here and there, mostly moving forward
// (the salvage scan): a piece inside the block costs no read, and a piece
// outside it reads a new block from the piece on. A Read of a block or more
// goes straight to the stream, so the memory held is one block, or the
// largest piece peeked at when it is larger.
//
// As a stream it has a position of its own (a decoder may read from it);
// the position of the underlying stream is moved by every read.

#include "platform/stream.h"

#include <cstdint>
#include <span>
#include <vector>

namespace storage {

class BlockReader : public platform::TStream {
public:
    static constexpr int32_t DefaultBlockSize = 1 << 20;

    explicit BlockReader(platform::TStream& source, int32_t blockSize = DefaultBlockSize);

    // The count bytes at offset, fewer where the stream ends (none outside
    // it); valid until the next call. Raises "Stream read error" when the
    // stream gives fewer bytes than its size promised.
    std::span<const uint8_t> Peek(int32_t offset, int32_t count);

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void*, int32_t) override { return 0; }
    int32_t Seek(int32_t offset, int origin) override;

private:
    void Load(int32_t offset, int32_t count);

    platform::TStream& m_source;
    const int32_t m_blockSize;
    const int32_t m_size;
    std::vector<uint8_t> m_block;
    int32_t m_blockStart = 0;
    int32_t m_position = 0;
};

} // namespace storage
