/*
 * Reads go straight to the base stream without seeking first, so both methods keep m_position in
 * step with it.
 */
#include "storage/stream_window.h"

#include <algorithm>

using namespace platform;

namespace storage {

int32_t StreamWindow::Read(void* buffer, int32_t count) {
    if (count <= 0 || m_position >= m_end)
        return 0;
    int32_t read = m_base.Read(buffer, std::min(count, m_end - m_position));
    // A negative result leaves the position unmoved but still reaches the caller.
    m_position += std::max(read, 0);
    return read;
}

int32_t StreamWindow::Seek(int32_t offset, int origin) {
    int64_t base = origin == soFromCurrent ? m_position : origin == soFromEnd ? m_end : 0;
    // The sum is 64-bit, so it cannot overflow before clamping: end 100 plus 20 gives 100.
    auto target = static_cast<int32_t>(std::clamp<int64_t>(base + offset, 0, m_end));
    if (target != m_position)
        m_position = m_base.Seek(target, soFromBeginning);
    return m_position;
}

} // namespace storage
