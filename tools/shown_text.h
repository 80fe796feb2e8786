#pragma once

// Text from a report or a file name as the tool prints it in plain output
// and messages: nothing a page holds, or a file is named, reaches the
// terminal as a control sequence (a moved cursor, a new window title, a
// faked mark).

#include <string>
#include <string_view>

namespace qrptool {

// text with every control character but tab (C0, DEL, and C1 written as
// UTF-8) and every byte that does not belong to a UTF-8 character written as
// \xHH (C1 characters as \u00HH); the rest as it is.
std::string ShownText(std::string_view text);

// Whether text is well-formed UTF-8 (no overlong form, surrogate, or
// character past U+10FFFF).
bool IsUtf8(std::string_view text);

} // namespace qrptool
