#pragma once

#include <string>

namespace platform {

// The temporary directory: $TMPDIR when it is set and not empty, else /tmp.
std::string TempDirectory();

// Creates a new, empty, uniquely named file (mode 0600) in the temporary
// directory whose name begins with prefix, and returns its name. Raises
// "Cannot create file %s" when no such file can be made.
std::string MakeTempFile(const std::string& prefix);

// A new temporary file, open for reading and writing, whose name is already
// removed: it lives only as long as fd is open, so nothing is left in the
// temporary directory however the process ends.
struct UnlinkedTempFile {
    int fd = -1;
    std::string name; // the name it was made under (prefix + six characters)
};
// Raises "Cannot create file %s" when no such file can be made.
UnlinkedTempFile MakeUnlinkedTempFile(const std::string& prefix);

} // namespace platform
