#pragma once

#include "platform/stream.h"

#include <string>

namespace platform {

// Writes a file so that it is never left half-written: the bytes go to a new
// hidden file in the target's folder (listed with PartialFiles, so that a
// signal that ends the process removes it), and Commit() renames it over the
// target only when every byte was written and flushed. Without a successful
// Commit() the hidden file is removed and an existing target is untouched.
// A target that is a symbolic link keeps the link: the file it leads to is
// replaced. The new file keeps the replaced one's mode, and its owner and
// group as far as the user may set them.
class ReplacingFileStream : public TStream {
public:
    // Raises "Cannot create file %s" when the target is held open by this
    // process (it may not be replaced) or no temporary file can be made.
    explicit ReplacingFileStream(const std::string& fileName);
    ~ReplacingFileStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t Seek(int32_t offset, int origin) override;

    // Raises "Cannot write file %s" when a write came up short (a full disk)
    // or the data could not be flushed or renamed into place.
    void Commit();

private:
    void Discard();
    void Unlist();

    std::string m_fileName; // as given, for messages
    std::string m_target;   // the file replaced: m_fileName with its links followed
    std::string m_tempName;
    int m_fd = -1;
    int m_partialSlot = -1;
    bool m_failed = false;
};

} // namespace platform
