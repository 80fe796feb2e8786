/*
 * Splits UTF-8 text into words and folds them for the index. WordReader keeps its place in the
 * text between calls: NextRange finds the next word's bytes and Next folds them. The functions
 * that visit, count or test words all go through it, so they agree on where a word begins and
 * ends. Non-ASCII folded forms are remembered per thread, so a folded view is to be used or copied
 * before the next word is read.
 */
#include "archive/word_tokens.h"

#include "document/search_folding.h"

#include <QChar>
#include <QString>

#include <unordered_map>

using namespace document;

namespace archive {

namespace {

constexpr char32_t Invalid = 0xFFFFFFFF;

// The code point at text[at] and its length in bytes; Invalid (length 1) for
// a byte that does not start a well-formed, shortest-form sequence.
char32_t DecodeAt(std::string_view text, size_t at, size_t& length) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    length = 1;
    if (lead < 0x80)
        return lead;
    // C0 and C1 could only begin overlong forms, and F5 and above only codes past 10FFFF;
    // continuation bytes (80 to BF) begin nothing.
    size_t count = lead >= 0xC2 && lead <= 0xDF   ? 2
                   : lead >= 0xE0 && lead <= 0xEF ? 3
                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                  : 0;
    if (count == 0 || at + count > text.size())
        return Invalid;
    // The mask leaves the lead byte's payload: for C3 A9, C3 & 1F is 3, and 3 << 6 | 29 (hex)
    // makes E9.
    char32_t code = lead & (0x7F >> count);
    for (size_t i = 1; i < count; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return Invalid;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    bool shortest = code >= (count == 3 ? 0x800u : count == 4 ? 0x10000u : 0x80u);
    if (!shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return Invalid;
    // Set only on success: after a malformed sequence the length stays 1, so a caller steps over
    // one byte and tries again at the next.
    length = count;
    return code;
}

bool IsAsciiWordByte(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// A combining mark continues a word but cannot start one.
bool IsWordCode(char32_t code, bool inWord) {
    if (code == Invalid)
        return false;
    if (code < 0x80)
        return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    return QChar::isLetterOrNumber(code) || (inWord && QChar::isMark(code));
}

// The folded form of one word; ASCII words only need lower case, made in
// scratch.
std::string_view Fold(std::string_view word, bool ascii, std::string& scratch) {
    if (ascii) {
        scratch.assign(word);
        for (char& c : scratch)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return scratch;
    }
    // Pages repeat their words: each thread keeps the folded forms it made.
    constexpr size_t MaxRemembered = 100000;
    thread_local std::unordered_map<std::string, std::string> remembered;
    scratch.assign(word);
    if (auto known = remembered.find(scratch); known != remembered.end())
        return known->second;
    // Clearing ends the views returned from the map before. Adding an entry does not, as an
    // unordered_map's elements stay where they are when it grows.
    if (remembered.size() >= MaxRemembered)
        remembered.clear();
    std::string made = FoldForSearch(QString::fromUtf8(word.data(), qsizetype(word.size()))).toStdString();
    return remembered.emplace(scratch, std::move(made)).first->second;
}

} // namespace

bool WordReader::NextRange(size_t& start, size_t& end, bool& ascii) {
    size_t length = 1;
    // The step is the length of the character just refused, so a valid one is skipped whole and a
    // bad byte alone.
    for (;; m_at += length) {
        if (m_at >= m_text.size())
            return false;
        unsigned char byte = static_cast<unsigned char>(m_text[m_at]);
        length = 1;
        if (byte < 0x80 ? IsAsciiWordByte(byte) : IsWordCode(DecodeAt(m_text, m_at, length), false))
            break;
    }
    start = m_at;
    ascii = true;
    for (;;) {
        // Here length is still that of the character just accepted: in "naïve" the two bytes of ï
        // turn ascii off for the rest of the word.
        ascii = ascii && length == 1;
        m_at += length;
        if (m_at >= m_text.size())
            break;
        unsigned char byte = static_cast<unsigned char>(m_text[m_at]);
        length = 1;
        if (byte < 0x80 ? !IsAsciiWordByte(byte) : !IsWordCode(DecodeAt(m_text, m_at, length), true))
            break;
    }
    end = m_at;
    return true;
}

bool WordReader::Next(std::string_view& folded, size_t& start, size_t& end) {
    bool ascii = true;
    if (!NextRange(start, end, ascii))
        return false;
    folded = Fold(m_text.substr(start, end - start), ascii, m_scratch);
    return true;
}

// Requires at < text.size(), as the lead byte is read unchecked.
size_t Utf8Length(std::string_view text, size_t at) {
    size_t length = 1;
    return DecodeAt(text, at, length) == Invalid ? 0 : length;
}

void ForEachWord(std::string_view text,
                 const std::function<bool(std::string_view folded, size_t start, size_t end)>& visit) {
    WordReader reader(text);
    std::string_view folded;
    size_t start = 0, end = 0;
    while (reader.Next(folded, start, end))
        if (!visit(folded, start, end))
            return;
}

int64_t CountWords(std::string_view text) {
    // Where words begin and end does not depend on their folded forms.
    WordReader reader(text);
    int64_t count = 0;
    size_t start = 0, end = 0;
    for (bool ascii = true; reader.NextRange(start, end, ascii);)
        ++count;
    return count;
}

bool HasWordCharacter(std::string_view text) {
    bool found = false;
    // The comma expression sets found, then returns false, so reading stops at the first word.
    ForEachWord(text, [&](std::string_view, size_t, size_t) { return found = true, false; });
    return found;
}

bool IsSingleWord(std::string_view text) {
    bool whole = false;
    // Looking at the first word is enough: if it spans the whole text, there can be no second. In
    // empty text nothing is visited and whole stays false.
    ForEachWord(text, [&](std::string_view, size_t start, size_t end) {
        whole = start == 0 && end == text.size();
        return false;
    });
    return whole;
}

} // namespace archive
