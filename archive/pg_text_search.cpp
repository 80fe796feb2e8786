/*
 * Turns page text and parsed queries into the text forms of tsvector and tsquery. Both sides cut
 * and quote words through Kept and Quoted, so a query's long word still equals the stored one.
 * Render builds the exact and the loose query from the same tree, told apart by a flag.
 * NeedsPlaces tests words against the same byte limit, so it must change along with Kept.
 */
#include "archive/pg_text_search.h"

#include "archive/page_match.h"
#include "archive/word_tokens.h"

#include <unordered_map>
#include <vector>

namespace archive {

namespace {

constexpr size_t MaxPlaces = 256;
constexpr int MaxPlace = 16383;
constexpr size_t MaxWordBytes = 2046;

// word cut to what a tsvector holds, at the start of a character.
std::string Kept(std::string_view word) {
    if (word.size() <= MaxWordBytes)
        return std::string(word);
    size_t cut = MaxWordBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. With a two-byte character at offsets
    // 2045 and 2046, cut steps back to 2045 and the character is dropped whole.
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(word.substr(0, cut));
}

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'' || c == '\\')
            quoted += c;
        quoted += c;
    }
    return quoted + "'";
}

std::string Joined(const std::vector<std::string>& parts, const char* join) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : join) + part;
    return parts.size() > 1 ? "(" + text + ")" : text;
}

std::vector<std::string> QuotedWords(const std::string& text) {
    std::vector<std::string> words;
    for (const std::string& word : QueryWords(text))
        words.push_back(Quoted(Kept(word)));
    return words;
}

std::string Render(const QueryNode& query, bool loose) {
    switch (query.kind) {
    case QueryNode::Kind::Word:
    case QueryNode::Kind::Phrase:
        return Joined(QuotedWords(query.text), loose ? " & " : " <-> ");
    case QueryNode::Kind::Prefix:
        return QuotedWords(query.text).at(0) + ":*";
    case QueryNode::Kind::Not:
        // Keeping the excluded side would lose matches: a page holding an excluded phrase's words
        // apart would be refused.
        if (loose)
            return Render(query.children[0], loose);
        return "(" + Render(query.children[0], loose) + " & !" + Render(query.children[1], loose) + ")";
    default:
        break;
    }
    std::vector<std::string> parts;
    for (const QueryNode& child : query.children)
        parts.push_back(Render(child, loose));
    std::string joined = Joined(parts, query.kind == QueryNode::Kind::And ? " & " : " | ");
    return joined.starts_with('(') ? joined : "(" + joined + ")";
}

} // namespace

PgPageVector PgTsVector(std::string_view text) {
    PgPageVector vector;
    std::vector<std::string> order;
    std::unordered_map<std::string, std::vector<int>> places;
    int place = 0;
    ForEachWord(text, [&](std::string_view folded, size_t, size_t) {
        ++place;
        std::string word = Kept(folded);
        // Once set it stays set: one cut word, or a place from 16,384 on, marks the whole page.
        vector.approximate = vector.approximate || word.size() != folded.size() || place > MaxPlace;
        auto [entry, added] = places.try_emplace(word);
        if (added)
            order.push_back(word);
        // The word is already in order, so it is still written, only without this place.
        if (place > MaxPlace)
            return true;
        if (entry->second.size() == MaxPlaces)
            vector.approximate = true;
        else
            entry->second.push_back(place);
        return true;
    });
    // The words a, b, a give 'a':1,3 'b':2.
    for (const std::string& word : order) {
        vector.literal += (vector.literal.empty() ? "" : " ") + Quoted(word);
        const std::vector<int>& at = places[word];
        for (size_t i = 0; i < at.size(); ++i)
            vector.literal += (i == 0 ? ":" : ",") + std::to_string(at[i]);
    }
    return vector;
}

std::string PgTsQuery(const QueryNode& query) {
    return Render(query, false);
}

std::string PgLooseTsQuery(const QueryNode& query) {
    return Render(query, true);
}

bool NeedsPlaces(const QueryNode& query) {
    if (query.kind == QueryNode::Kind::Word || query.kind == QueryNode::Kind::Phrase ||
        query.kind == QueryNode::Kind::Prefix) {
        std::vector<std::string> words = QueryWords(query.text);
        // Even a Word node may split into several words, which Render joins as a phrase. A word
        // over the limit was cut, so it also matches others with the same first bytes.
        return words.size() > 1 || (!words.empty() && words[0].size() > MaxWordBytes);
    }
    for (const QueryNode& child : query.children)
        if (NeedsPlaces(child))
            return true;
    return false;
}

} // namespace archive
