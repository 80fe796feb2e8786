#include "archive/hit_snippet.h"

#include "archive/word_tokens.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

namespace archive {

namespace {

constexpr size_t SnippetWords = 16;
constexpr size_t WordsBeforeFirstFound = 2;
constexpr const char* Ellipsis = "…";

struct Word {
    std::string folded;
    size_t start;
    size_t end;
};

// What the snippet marks: each searched-for word, phrase or prefix, folded.
struct Wanted {
    std::vector<std::string> words;
    bool prefix = false;
};

void CollectWanted(const QueryNode& query, std::vector<Wanted>& wanted) {
    switch (query.kind) {
    case QueryNode::Kind::Word:
    case QueryNode::Kind::Phrase:
    case QueryNode::Kind::Prefix: {
        Wanted item{{}, query.kind == QueryNode::Kind::Prefix};
        ForEachWord(query.text, [&](std::string_view folded, size_t, size_t) {
            item.words.emplace_back(folded);
            return true;
        });
        if (!item.words.empty())
            wanted.push_back(std::move(item));
        return;
    }
    case QueryNode::Kind::Not:
        CollectWanted(query.children.front(), wanted);
        return;
    default:
        for (const QueryNode& child : query.children)
            CollectWanted(child, wanted);
    }
}

bool MatchesAt(const std::vector<Word>& words, size_t at, const Wanted& item) {
    if (at + item.words.size() > words.size())
        return false;
    for (size_t i = 0; i < item.words.size(); ++i) {
        const std::string& word = words[at + i].folded;
        bool same = item.prefix ? word.starts_with(item.words[i]) : word == item.words[i];
        if (!same)
            return false;
    }
    return true;
}

struct Found {
    size_t first; // word index
    size_t count;
    size_t item;
};

std::vector<Found> FindAll(const std::vector<Word>& words, const std::vector<Wanted>& wanted) {
    std::vector<Found> found;
    for (size_t at = 0; at < words.size(); ++at)
        for (size_t item = 0; item < wanted.size(); ++item)
            if (MatchesAt(words, at, wanted[item])) {
                found.push_back({at, wanted[item].words.size(), item});
                break;
            }
    return found;
}

// The first word of the best passage.
size_t BestStart(const std::vector<Found>& found, size_t wordCount) {
    size_t best = 0, bestItems = 0, bestCount = 0;
    for (const Found& candidate : found) {
        size_t start = std::min(candidate.first - std::min(candidate.first, WordsBeforeFirstFound),
                                wordCount - std::min(wordCount, SnippetWords));
        std::set<size_t> items;
        size_t count = 0;
        for (const Found& other : found)
            if (other.first >= start && other.first + other.count <= start + SnippetWords)
                items.insert(other.item), ++count;
        if (items.size() > bestItems || (items.size() == bestItems && count > bestCount))
            best = start, bestItems = items.size(), bestCount = count;
    }
    return best;
}

} // namespace

std::string HitSnippet(const std::string& text, const QueryNode& query) {
    std::vector<Word> words;
    ForEachWord(text, [&](std::string_view folded, size_t start, size_t end) {
        words.push_back({std::string(folded), start, end});
        return true;
    });
    if (words.empty())
        return {};
    std::vector<Wanted> wanted;
    CollectWanted(query, wanted);
    std::vector<Found> found = FindAll(words, wanted);
    size_t first = BestStart(found, words.size());
    size_t last = std::min(first + SnippetWords, words.size()) - 1;
    std::string snippet = first > 0 ? Ellipsis : "";
    size_t at = words[first].start;
    for (const Found& hit : found) {
        size_t hitLast = hit.first + hit.count - 1;
        if (hit.first < first || hitLast > last || words[hit.first].start < at)
            continue;
        snippet += text.substr(at, words[hit.first].start - at);
        snippet += HitStart +
                   text.substr(words[hit.first].start, words[hitLast].end - words[hit.first].start) + HitEnd;
        at = words[hitLast].end;
    }
    snippet += text.substr(at, words[last].end - at);
    return last + 1 < words.size() ? snippet + Ellipsis : snippet;
}

} // namespace archive
