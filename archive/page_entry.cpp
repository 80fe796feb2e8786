#include "archive/report_reader.h"
#include "archive/word_tokens.h"

#include <algorithm>
#include <string>

namespace archive {

IndexedPage MakeIndexedPage(int32_t number, const std::vector<std::string>& lines) {
    IndexedPage page{number, {}, 0};
    for (const std::string& line : lines) {
        if (page.text.size() >= MaxPageText) {
            page.textCut = true;
            break;
        }
        page.text += (page.text.empty() ? "" : "\n") + line;
    }
    std::erase(page.text, '\0'); // neither store keeps a NUL in text
    // Other control characters are no part of a word, and two of them mark
    // the words a search finds: spaces stand for them, so that every mark
    // in a snippet is a word found.
    std::replace_if(
        page.text.begin(), page.text.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t'; }, ' ');
    if (page.text.size() > MaxPageText) {
        page.textCut = true;
        size_t cut = MaxPageText;
        while (cut > 0 && (static_cast<unsigned char>(page.text[cut]) & 0xC0) == 0x80)
            --cut;
        page.text.resize(cut);
    }
    page.words = CountWords(page.text);
    return page;
}

} // namespace archive
