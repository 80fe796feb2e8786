#pragma once

// The process's standard output as a write-only stream, so that a document
// can go to it piece by piece as it is made instead of whole from memory.

#include "platform/stream.h"

namespace qrptool {

class StandardOutputStream : public platform::TStream {
public:
    // Flushes what the tool printed through std::cout first, so that it
    // comes before the document.
    StandardOutputStream();

    int32_t Read(void*, int32_t) override { return 0; }
    // Raises EStreamError "Cannot write to standard output (REASON)" when
    // fewer bytes than given could be written (a closed pipe, a full disk).
    int32_t Write(const void* buffer, int32_t count) override;
    // Standard output may be a pipe: there is no position to go to (-1).
    int32_t Seek(int32_t, int) override { return -1; }
};

} // namespace qrptool
