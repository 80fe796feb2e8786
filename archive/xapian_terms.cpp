/*
 * Turns page text and parsed search queries into the terms the Xapian index is built of. Both
 * sides go through WordTerm, so a long word is cut and hashed alike on a page and in a query; a
 * change to that rule means the index has to be built again. PageTerms does the page side in one
 * pass, with views into its own buffer, while XapianQuery walks the query tree and may ask for
 * more pages than truly match, but not fewer.
 */
#include "archive/xapian_terms.h"

#include "archive/word_tokens.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace archive {

namespace {

// Xapian's limit is 245 bytes; words within it are kept as they are.
constexpr size_t MaxWholeTerm = 240;
// A shortened term is at most 220 bytes plus "#" and 16 hex digits, 237 in all, which stays within
// MaxWholeTerm and Xapian's limit.
constexpr size_t KeptOfLongTerm = 220;

// 64-bit FNV-1a.
uint64_t Hash(std::string_view text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash;
}

// The first bytes of text, not cutting a UTF-8 sequence.
std::string_view Head(std::string_view text, size_t bytes) {
    while (bytes > 0 && bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}

std::string FoldedPrefix(const std::string& text) {
    std::string folded;
    // Only the first word counts: returning false ends the walk. The cut to KeptOfLongTerm lets a
    // very long prefix still match shortened terms, which agree with the word only that far.
    ForEachWord(text, [&](std::string_view word, size_t, size_t) { return folded = word, false; });
    return std::string(Head(folded, KeptOfLongTerm));
}

// A phrase's pages are among those with all its words (the index keeps no
// positions: the store checks the phrase on the page text); as what NOT
// takes away, a phrase takes nothing, for the same reason.
Xapian::Query PhraseQuery(const std::string& text, bool takenAway) {
    std::vector<std::string> terms = WordTerms(text);
    if (terms.size() == 1)
        return Xapian::Query(terms.front());
    if (takenAway)
        return Xapian::Query::MatchNothing;
    return Xapian::Query(Xapian::Query::OP_AND, terms.begin(), terms.end());
}

Xapian::Query Translate(const QueryNode& query, bool takenAway) {
    switch (query.kind) {
    case QueryNode::Kind::Word:
    case QueryNode::Kind::Phrase:
        return PhraseQuery(query.text, takenAway);
    case QueryNode::Kind::Prefix:
        return Xapian::Query(Xapian::Query::OP_WILDCARD, FoldedPrefix(query.text));
    case QueryNode::Kind::Not:
        // What is taken away must be too small rather than too large, so the flag flips on the
        // right side. In a NOT (b NOT "c d") it flips twice, and the phrase becomes c AND d again:
        // b then loses more pages, and a loses fewer.
        return Xapian::Query(Xapian::Query::OP_AND_NOT, Translate(query.children[0], takenAway),
                             Translate(query.children[1], !takenAway));
    default:
        break;
    }
    std::vector<Xapian::Query> children;
    for (const QueryNode& child : query.children)
        children.push_back(Translate(child, takenAway));
    return Xapian::Query(query.kind == QueryNode::Kind::And ? Xapian::Query::OP_AND : Xapian::Query::OP_OR,
                         children.begin(), children.end());
}

} // namespace

std::string WordTerm(std::string_view folded) {
    if (folded.size() <= MaxWholeTerm)
        return std::string(folded);
    char hash[20];
    std::snprintf(hash, sizeof hash, "#%016llx", static_cast<unsigned long long>(Hash(folded)));
    return std::string(Head(folded, KeptOfLongTerm)) + hash;
}

uint64_t ReportHash(const std::string& machine, const std::string& path) {
    // The zero byte keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise
    // hash the same.
    return Hash(machine + '\0' + path);
}

std::string ReportTerm(uint64_t hash) {
    char term[20];
    std::snprintf(term, sizeof term, "R%016llx", static_cast<unsigned long long>(hash));
    return term;
}

std::vector<std::string> WordTerms(std::string_view text) {
    std::vector<std::string> terms;
    ForEachWord(text, [&](std::string_view folded, size_t, size_t) {
        terms.push_back(WordTerm(folded));
        return true;
    });
    return terms;
}

PageTerms::PageTerms(std::string_view text) {
    // Offsets first: the views are made once the buffer no longer grows.
    std::vector<std::pair<size_t, size_t>> spans;
    m_buffer.reserve(text.size());
    WordReader reader(text);
    std::string_view folded;
    size_t start = 0, end = 0;
    while (reader.Next(folded, start, end)) {
        size_t at = m_buffer.size();
        if (folded.size() <= MaxWholeTerm)
            m_buffer.append(folded);
        else
            m_buffer.append(WordTerm(folded));
        spans.emplace_back(at, m_buffer.size() - at);
    }
    std::string_view all(m_buffer);
    m_inOrder.reserve(spans.size());
    for (auto [at, length] : spans)
        m_inOrder.push_back(all.substr(at, length));
    std::vector<std::string_view> sorted = m_inOrder;
    std::sort(sorted.begin(), sorted.end());
    // Equal terms stand together after sorting, so each run gives one entry: b a b becomes (a, 1),
    // (b, 2).
    for (size_t at = 0, next = 0; at < sorted.size(); at = next) {
        for (next = at + 1; next < sorted.size() && sorted[next] == sorted[at];)
            ++next;
        m_counted.emplace_back(sorted[at], uint32_t(next - at));
    }
}

Xapian::Query XapianQuery(const QueryNode& query) {
    return Translate(query, false);
}

} // namespace archive
