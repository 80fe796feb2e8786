#pragma once

#include <string>

// The temporary directory: $TMPDIR when it is set and not empty, else /tmp.
std::string TempDirectory();

// Creates a new, empty, uniquely named file (mode 0600) in the temporary
// directory whose name begins with prefix, and returns its name. Raises
// "Cannot create file %s" when no such file can be made.
std::string MakeTempFile(const std::string& prefix);
