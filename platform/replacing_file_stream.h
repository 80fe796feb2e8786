#pragma once

#include "platform/stream.h"

#include <string>

// Writes a file so that it is never left half-written: the bytes go to a new
// temporary file in the target's folder, and Commit() renames it over the
// target only when every byte was written and flushed. Without a successful
// Commit() the temporary file is removed and an existing target is untouched.
class TReplacingFileStream : public TStream {
public:
    // Raises "Cannot create file %s" when the target is held open by this
    // process (it may not be replaced) or no temporary file can be made.
    explicit TReplacingFileStream(const std::string& fileName);
    ~TReplacingFileStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t Seek(int32_t offset, int origin) override;

    // Raises "Cannot write file %s" when a write came up short (a full disk)
    // or the data could not be flushed or renamed into place.
    void Commit();

private:
    void Discard();

    std::string m_fileName;
    std::string m_tempName;
    int m_fd = -1;
    bool m_failed = false;
};
