/*
 * Serves short reads from one buffered block and long ones straight from the source. Read goes
 * through Peek for anything shorter than a block, and Peek calls Load when the piece is not wholly
 * buffered. The source's size is taken once, at construction, and bounds every later read.
 */
#include "storage/block_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace platform;

namespace storage {

BlockReader::BlockReader(TStream& source, int32_t blockSize)
    : m_source(source), m_blockSize(std::max(blockSize, 1)), m_size(source.Size()) {}

std::span<const uint8_t> BlockReader::Peek(int32_t offset, int32_t count) {
    if (offset < 0 || offset >= m_size || count <= 0)
        return {};
    count = std::min(count, m_size - offset);
    // With 100 bytes buffered from 0, a peek of 20 at 90 reloads from 90, so the piece stays
    // contiguous.
    if (offset < m_blockStart || int64_t(offset) + count > int64_t(m_blockStart) + int64_t(m_block.size()))
        Load(offset, std::max(count, std::min(m_blockSize, m_size - offset)));
    return {m_block.data() + (offset - m_blockStart), size_t(count)};
}

void BlockReader::Load(int32_t offset, int32_t count) {
    m_block.clear(); // nothing stale is left should the read fail
    m_block.resize(size_t(count));
    m_source.SetPosition(offset);
    m_source.ReadBuffer(m_block.data(), count);
    m_blockStart = offset;
}

int32_t BlockReader::Read(void* buffer, int32_t count) {
    if (m_position >= m_size || count <= 0)
        return 0;
    count = std::min(count, m_size - m_position);
    if (count >= m_blockSize) {
        m_source.SetPosition(m_position);
        // A negative result counts as nothing read.
        int32_t read = std::max(m_source.Read(buffer, count), 0);
        m_position += read;
        return read;
    }
    std::span<const uint8_t> piece = Peek(m_position, count);
    std::memcpy(buffer, piece.data(), piece.size());
    m_position += int32_t(piece.size());
    return int32_t(piece.size());
}

int32_t BlockReader::Seek(int32_t offset, int origin) {
    int64_t base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? m_position : m_size;
    // A position past the end is kept, and Read then returns 0.
    m_position = int32_t(std::clamp<int64_t>(base + offset, 0, INT32_MAX));
    return m_position;
}

} // namespace storage
