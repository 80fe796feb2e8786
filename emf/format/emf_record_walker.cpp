/*
 * Cuts the page into records by reading the type and size words at the current offset and stepping
 * on by the size. The end record or an error sets m_done, after which calls return nullopt.
 */
#include "emf/format/emf_record_walker.h"

#include "emf/format/byte_reader.h"
#include "emf/format/emf_header.h"

using namespace platform;

namespace emf {

Result<std::optional<EmfRecord>> EmfRecordWalker::Next() {
    if (m_done || m_offset >= m_page.size())
        return std::optional<EmfRecord>();
    size_t left = m_page.size() - m_offset;
    if (left < 8) {
        m_done = true;
        return MakeError(ErrorKind::Truncated, "record header cut short", m_offset);
    }
    uint32_t type = ReadU32At(m_page, m_offset);
    uint32_t size = ReadU32At(m_page, m_offset + 4);
    // A size of 0 would never advance, and one beyond `left` would slice past the page.
    if (size < 8 || size % 4 != 0 || size > left) {
        m_done = true;
        return MakeError(ErrorKind::Malformed, "bad record size", m_offset, type);
    }
    EmfRecord record{type, m_offset, m_page.subspan(m_offset, size)};
    m_offset += size;
    if (type == EmfEofRecordType)
        m_done = true;
    return std::optional<EmfRecord>(record);
}

} // namespace emf
