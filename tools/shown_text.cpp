/*
 * Decodes UTF-8 strictly, one character at a time, either to print text with control characters
 * and stray bytes escaped or to tell whether it is well formed. ShownText and IsUtf8 walk the text
 * alike, moving on by the length CharacterAt gives; a length of 0 makes ShownText escape one byte
 * and go on, but ends IsUtf8 with false.
 */
#include "tools/shown_text.h"

#include <cstdint>
#include <cstdio>

namespace qrptool {
namespace {

// The length of the UTF-8 character that starts text[at], and the character;
// 0 when the bytes there are not one.
size_t CharacterAt(std::string_view text, size_t at, char32_t& character) {
    const auto lead = uint8_t(text[at]);
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF, so they get
    // 0, as continuation bytes do.
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    // The mask keeps the lead's payload bits: for length 3 it is 0x0F, so E2 82 AC gives 0x2, then
    // 0x82, then 0x20AC.
    char32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = uint8_t(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (next & 0x3F);
    }
    // Indexed by length; a smaller value is an overlong form, as E0 80 80, which decodes to 0.
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    character = value;
    return length;
}

std::string Escape(const char* form, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, form, value);
    return text;
}

} // namespace

std::string ShownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t character = 0;
        size_t length = CharacterAt(text, at, character);
        if (length == 0) {
            shown += Escape("\\x%02x", uint8_t(text[at]));
            // Skips one byte only, so a good character right after a broken one survives: E2 41 is
            // shown as \xe2A.
            ++at;
            continue;
        }
        // A line feed is escaped too, as \x0a, so shown text stays on one line.
        if ((character < 0x20 && character != '\t') || character == 0x7F)
            shown += Escape("\\x%02x", unsigned(character));
        else if (character >= 0x80 && character <= 0x9F)
            shown += Escape("\\u%04x", unsigned(character));
        else
            shown.append(text.substr(at, length));
        at += length;
    }
    return shown;
}

bool IsUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        char32_t character = 0;
        size_t length = CharacterAt(text, at, character);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

} // namespace qrptool
