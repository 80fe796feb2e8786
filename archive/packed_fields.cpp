/*
 * Writes each field's length before its bytes, so that a field may hold any byte, even a colon or
 * a digit, and still be found again: "ab" and an empty string become "2:ab0:".
 */
#include "archive/packed_fields.h"

#include <charconv>

namespace archive {

std::string PackFields(const std::vector<std::string>& fields) {
    std::string packed;
    for (const std::string& field : fields)
        packed += std::to_string(field.size()) + ":" + field;
    return packed;
}

std::optional<std::vector<std::string>> UnpackFields(const std::string& packed) {
    std::vector<std::string> fields;
    const char* at = packed.data();
    const char* end = packed.data() + packed.size();
    while (at < end) {
        size_t length = 0;
        auto [colon, error] = std::from_chars(at, end, length);
        // The order matters: the length is compared with the bytes left only once a colon is known
        // to be there, so the subtraction cannot go below zero.
        if (error != std::errc() || colon == end || *colon != ':' || length > size_t(end - colon - 1))
            return std::nullopt;
        fields.emplace_back(colon + 1, length);
        at = colon + 1 + length;
    }
    return fields;
}

} // namespace archive
