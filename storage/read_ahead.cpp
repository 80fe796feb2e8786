#include "storage/read_ahead.h"

#include "platform/exceptions.h"
#include "storage/page_stream.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace storage {

void ReadAhead::ReadAt(int32_t offset, void* out, int32_t count) {
    int64_t end = int64_t(offset) + count;
    bool held = offset >= m_blockStart && end <= int64_t(m_blockStart) + int64_t(m_block.size());
    if (!held)
        Load(offset, count);
    m_lastOffset = offset;
    std::memcpy(out, m_block.data() + (offset - m_blockStart), size_t(count));
}

// Reads the block that holds [offset, offset + count): a whole block in the
// direction the reads are moving, or just the piece when the last read was
// further away than a block.
void ReadAhead::Load(int32_t offset, int32_t count) {
    int64_t distance = m_lastOffset < 0 ? 0 : std::abs(int64_t(offset) - m_lastOffset);
    bool backward = m_lastOffset >= 0 && offset < m_lastOffset;
    int32_t length = distance > m_blockSize ? count : std::max(count, m_blockSize);
    int64_t start = backward ? std::max<int64_t>(0, int64_t(offset) + count - length) : offset;
    m_block.resize(size_t(length));
    m_stream.Lock();
    int32_t read = 0;
    try {
        int32_t position = m_stream.Position();
        m_stream.Seek(int32_t(start), soFromBeginning);
        read = m_stream.Position() == start ? std::max(m_stream.Read(m_block.data(), length), 0) : 0;
        m_stream.Seek(position, soFromBeginning);
    } catch (...) {
        m_stream.Unlock();
        throw;
    }
    m_stream.Unlock();
    m_block.resize(size_t(read));
    m_blockStart = int32_t(start);
    if (offset < start || int64_t(offset) + count > start + read)
        throw EReadError();
}

} // namespace storage
