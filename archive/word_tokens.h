#pragma once

// The words of page text as the archive indexes them: runs of letters and
// digits (with the combining marks that follow them), each folded as the
// document layer folds text for searching (case folded, accents removed), so
// that the index finds what `qrptool find` finds. Text is UTF-8; a byte that
// is not part of a valid sequence separates words.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace archive {

// Calls visit(folded, start, end) for each word in order, with the byte range
// of the word in text; stops early when visit returns false.
void ForEachWord(std::string_view text,
                 const std::function<bool(std::string_view folded, size_t start, size_t end)>& visit);
// The word reader under ForEachWord, for loops that read many pages: the
// next word of text at or after byte `at`, folded into `scratch` (or held
// elsewhere: use the view returned), its byte range in start and end;
// nothing when no word is left.
class WordReader {
public:
    explicit WordReader(std::string_view text) : m_text(text) {}
    bool Next(std::string_view& folded, size_t& start, size_t& end);
    // Only the next word's byte range, unfolded; ascii tells whether it is
    // all ASCII.
    bool NextRange(size_t& start, size_t& end, bool& ascii);

private:
    std::string_view m_text;
    size_t m_at = 0;
    std::string m_scratch;
};

int64_t CountWords(std::string_view text);
// The length of the well-formed, shortest-form UTF-8 character at text[at],
// or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view text, size_t at);
// Whether text holds at least one word.
bool HasWordCharacter(std::string_view text);
// Whether text is exactly one word, with nothing around it.
bool IsSingleWord(std::string_view text);

} // namespace archive
