#pragma once

#include <cstdint>

namespace platform {

// Whole reads and writes on a file descriptor: they go on after a short
// transfer or an interrupted call, and stop at the end of the file or on an
// error. Each returns the number of bytes moved.
int32_t ReadFully(int fd, void* buffer, int32_t count);
int32_t WriteFully(int fd, const void* buffer, int32_t count);

} // namespace platform
