#include "platform/posix_io.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

namespace {

// Calls transfer(at, left) until count bytes have moved, the call reports the
// end of the file, or it fails other than by being interrupted.
template <typename Byte, typename Transfer>
int32_t TransferFully(Byte* bytes, int32_t count, Transfer transfer) {
    int32_t done = 0;
    while (done < count) {
        ssize_t n = transfer(bytes + done, size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

} // namespace

int32_t ReadFully(int fd, void* buffer, int32_t count) {
    return TransferFully(
        static_cast<char*>(buffer), count, [fd](char* at, size_t left) { return ::read(fd, at, left); });
}

int32_t WriteFully(int fd, const void* buffer, int32_t count) {
    return TransferFully(
        static_cast<const char*>(buffer), count,
        [fd](const char* at, size_t left) { return ::write(fd, at, left); });
}

} // namespace platform
