#pragma once

#include <cstdint>

namespace storage {

// The fixed fields of a page record: page number, forward link, back link.
// No record is shorter, so a link that moves by less is damaged.
inline constexpr int32_t RecordFieldsSize = 12;

} // namespace storage
