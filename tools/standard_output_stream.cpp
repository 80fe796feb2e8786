/*
 * Writes to standard output directly, past the buffer of std::cout, and turns a short write into
 * an exception.
 */
#include "tools/standard_output_stream.h"

#include "platform/exceptions.h"
#include "platform/posix_io.h"

#include <cerrno>
#include <iostream>
#include <unistd.h>

using namespace platform;

namespace qrptool {

StandardOutputStream::StandardOutputStream() {
    std::cout.flush();
}

int32_t StandardOutputStream::Write(const void* buffer, int32_t count) {
    // Cleared so that a short write that sets no errno is reported as EIO, not as an older error.
    errno = 0;
    if (WriteFully(STDOUT_FILENO, buffer, count) != count)
        throw EStreamError("Cannot write to standard output (" + Messages::Reason(errno ? errno : EIO) + ")");
    return count;
}

} // namespace qrptool
