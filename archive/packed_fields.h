#pragma once

// Several strings kept as one, as the Xapian index keeps a page's machine,
// path, number and text in its document data: each field as its length in
// decimal, a colon and its bytes.

#include <optional>
#include <string>
#include <vector>

namespace archive {

std::string PackFields(const std::vector<std::string>& fields);
// The fields, or nothing when packed is not made of whole fields.
std::optional<std::vector<std::string>> UnpackFields(const std::string& packed);

} // namespace archive
