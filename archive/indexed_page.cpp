/*
 * Joins a page's lines into one text, keeps at most MaxPageText bytes of it and counts the words
 * of what is kept.
 */
#include "archive/report_reader.h"
#include "archive/word_tokens.h"

#include <string>

namespace archive {

IndexedPage MakeIndexedPage(int32_t number, const std::vector<std::string>& lines) {
    IndexedPage page{number, {}, 0};
    for (const std::string& line : lines) {
        if (page.text.size() >= MaxPageText)
            break;
        page.text += (page.text.empty() ? "" : "\n") + line;
    }
    std::erase(page.text, '\0'); // neither store keeps a NUL in text
    if (page.text.size() > MaxPageText) {
        size_t cut = MaxPageText;
        // Steps back over UTF-8 continuation bytes, so that no character is split: a three-byte
        // character starting at MaxPageText - 1 is dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(page.text[cut]) & 0xC0) == 0x80)
            --cut;
        page.text.resize(cut);
    }
    page.words = CountWords(page.text);
    return page;
}

} // namespace archive
