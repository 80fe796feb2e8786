/*
 * Cuts a page's text down to one passage of at most 16 words and marks the query's finds in it.
 * BestStart tries a passage around each find and picks the one with the most different terms, then
 * the most finds; HitSnippet copies the original text between word offsets and puts marks around
 * the hits.
 */
#include "archive/hit_snippet.h"

#include <algorithm>
#include <set>

namespace archive {

namespace {

constexpr size_t SnippetWords = 16;
constexpr size_t WordsBeforeFirstFound = 2;
constexpr const char* Ellipsis = "…";

using Found = PageQuery::Found;

// The first word of the best passage.
size_t BestStart(const std::vector<Found>& found, size_t wordCount) {
    size_t best = 0, bestTerms = 0, bestCount = 0;
    for (const Found& candidate : found) {
        // Starts two words before the find, but moves back when the text ends too soon: in 20
        // words, a find at word 15 gives min(13, 4) = 4, so words 4 to 19 are shown. The inner min
        // calls keep the unsigned subtractions from going below zero.
        size_t start = std::min(candidate.first - std::min(candidate.first, WordsBeforeFirstFound),
                                wordCount - std::min(wordCount, SnippetWords));
        std::set<size_t> terms;
        size_t count = 0;
        for (const Found& other : found)
            if (other.first >= start && other.first + other.count <= start + SnippetWords)
                terms.insert(other.term), ++count;
        if (terms.size() > bestTerms || (terms.size() == bestTerms && count > bestCount))
            best = start, bestTerms = terms.size(), bestCount = count;
    }
    // With nothing found this is 0, so the snippet shows the start of the page.
    return best;
}

} // namespace

std::string HitSnippet(const std::string& text, const std::vector<PageWord>& words, const PageQuery& query) {
    if (words.empty())
        return {};
    std::vector<Found> found = query.FindAll(words);
    size_t first = BestStart(found, words.size());
    size_t last = std::min(first + SnippetWords, words.size()) - 1;
    std::string snippet = first > 0 ? Ellipsis : "";
    size_t at = words[first].start;
    for (const Found& hit : found) {
        size_t hitLast = hit.first + hit.count - 1;
        // Hits that reach outside the passage, or begin before the end of one already marked, are
        // skipped, so marks don't nest.
        if (hit.first < first || hitLast > last || words[hit.first].start < at)
            continue;
        size_t start = words[hit.first].start;
        snippet +=
            text.substr(at, start - at) + HitStart + text.substr(start, words[hitLast].end - start) + HitEnd;
        at = words[hitLast].end;
    }
    snippet += text.substr(at, words[last].end - at);
    return last + 1 < words.size() ? snippet + Ellipsis : snippet;
}

} // namespace archive
