#pragma once

// Report paths in a store that holds only UTF-8 text (PostgreSQL). A file
// name is bytes: one copied from an old Windows share may be Latin-1. A path
// that is UTF-8 is stored as it is, and begins with '/'; any other is stored
// as '\' followed by the path with each byte that is not UTF-8 written as
// \xHH and each backslash doubled, so the exact bytes come back and the file
// can be found and opened.

#include <string>

namespace archive {

std::string StoredPath(const std::string& path);
std::string PathFromStored(const std::string& stored);

} // namespace archive
