#pragma once

#include "platform/stream.h"

namespace storage {

// A read-only view of another stream that ends at a given offset, so that a
// reader given the view cannot go past the end of one record: reads stop
// there and the size seen is that end. The view starts at the base stream's
// position and keeps its own position, so nothing else may move the base
// stream while the view is in use.
class StreamWindow : public platform::TStream {
public:
    StreamWindow(platform::TStream& base, int32_t end)
        : m_base(base), m_end(end), m_position(base.Position()) {}

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void*, int32_t) override { return 0; }
    int32_t Seek(int32_t offset, int origin) override;

private:
    platform::TStream& m_base;
    int32_t m_end;
    int32_t m_position;
};

} // namespace storage
