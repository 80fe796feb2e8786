/*
 * Turns a path's bytes into valid UTF-8 text and back. StoredPath builds the escaped form as it
 * walks the path and drops it when nothing needed escaping; PathFromStored tells the two forms
 * apart by the leading backslash alone.
 */
#include "archive/stored_path.h"

#include "archive/word_tokens.h"

#include <cstdio>

namespace archive {

namespace {

constexpr char Escape = '\\';

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string StoredPath(const std::string& path) {
    std::string stored(1, Escape);
    // A path that itself begins with a backslash is escaped even when it is UTF-8, or it would be
    // read back as an escaped one: \a is stored as \\\a.
    bool utf8 = !path.starts_with(Escape);
    for (size_t at = 0; at < path.size();) {
        size_t length = Utf8Length(path, at);
        // A zero byte is valid UTF-8, but PostgreSQL text cannot hold it.
        if (length == 0 || path[at] == '\0') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(static_cast<unsigned char>(path[at])));
            stored += hex;
            utf8 = false;
            ++at;
            continue;
        }
        if (path[at] == Escape)
            stored += Escape;
        stored.append(path, at, length);
        at += length;
    }
    return utf8 ? path : stored;
}

std::string PathFromStored(const std::string& stored) {
    if (!stored.starts_with(Escape))
        return stored;
    std::string path;
    for (size_t at = 1; at < stored.size(); ++at) {
        if (stored[at] != Escape) {
            path += stored[at];
            continue;
        }
        // The bound keeps both digits inside the string; \xE9 gives 14 * 16 + 9 = 233.
        int high = at + 3 < stored.size() && stored[at + 1] == 'x' ? HexDigit(stored[at + 2]) : -1;
        int low = high >= 0 ? HexDigit(stored[at + 3]) : -1;
        if (low >= 0) {
            path += char(high * 16 + low);
            at += 3;
        } else {
            path += Escape; // a doubled backslash, or one left as it is
            at += at + 1 < stored.size() && stored[at + 1] == Escape;
        }
    }
    return path;
}

} // namespace archive
