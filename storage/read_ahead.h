#pragma once

#include <cstdint>
#include <vector>

namespace storage {

class TQRStream;

// Reads small pieces of a page stream (the heads of page records while a
// walk follows their links) through one block of the stream held in memory,
// so that a walk over many small records costs one read per block rather
// than one per record. A block is read forward from the piece asked for, or,
// walking backward, so that it ends with that piece; when the pieces asked
// for lie further apart than a block would reach, only the piece is read.
// Each read holds the stream's lock across its seek and read and leaves the
// stream's position where it found it.
class ReadAhead {
public:
    static constexpr int32_t BlockSize = 64 * 1024;

    // blockSize 0 reads each piece alone (for a single head).
    explicit ReadAhead(TQRStream& stream, int32_t blockSize = BlockSize)
        : m_stream(stream), m_blockSize(blockSize) {}

    // Copies count bytes at offset into out; raises "Stream read error" when
    // the stream ends first.
    void ReadAt(int32_t offset, void* out, int32_t count);

private:
    void Load(int32_t offset, int32_t count);

    TQRStream& m_stream;
    int32_t m_blockSize;
    std::vector<uint8_t> m_block;
    int32_t m_blockStart = 0;
    int32_t m_lastOffset = -1;
};

} // namespace storage
