#include "archive/page_match.h"

#include "archive/index_store.h"
#include "archive/word_tokens.h"

#include <algorithm>

namespace archive {

namespace {

struct PageWord {
    std::string folded;
    size_t start, end;
};

std::vector<PageWord> PageWords(std::string_view text) {
    std::vector<PageWord> words;
    ForEachWord(text, [&](std::string_view folded, size_t start, size_t end) {
        words.push_back({std::string(folded), start, end});
        return true;
    });
    return words;
}

bool InRowAt(const std::vector<PageWord>& page, size_t at, const std::vector<std::string>& row) {
    if (at + row.size() > page.size())
        return false;
    for (size_t i = 0; i < row.size(); ++i)
        if (page[at + i].folded != row[i])
            return false;
    return true;
}

bool Matches(const QueryNode& query, const std::vector<PageWord>& page) {
    switch (query.kind) {
    case QueryNode::Kind::Word:
    case QueryNode::Kind::Phrase: {
        std::vector<std::string> row = QueryWords(query.text);
        for (size_t at = 0; at < page.size(); ++at)
            if (InRowAt(page, at, row))
                return true;
        return false;
    }
    case QueryNode::Kind::Prefix: {
        std::vector<std::string> prefix = QueryWords(query.text);
        return std::any_of(page.begin(), page.end(),
                           [&](const PageWord& word) { return word.folded.starts_with(prefix.at(0)); });
    }
    case QueryNode::Kind::And:
        return std::all_of(query.children.begin(), query.children.end(),
                           [&](const QueryNode& child) { return Matches(child, page); });
    case QueryNode::Kind::Or:
        return std::any_of(query.children.begin(), query.children.end(),
                           [&](const QueryNode& child) { return Matches(child, page); });
    case QueryNode::Kind::Not:
        return Matches(query.children[0], page) && !Matches(query.children[1], page);
    }
    return false;
}

// The words the query looks for: every word, phrase and prefix but those NOT
// takes away. Prefixes end in '*'.
void SoughtWords(const QueryNode& query, std::vector<std::string>& sought) {
    switch (query.kind) {
    case QueryNode::Kind::Word:
    case QueryNode::Kind::Phrase:
        for (std::string& word : QueryWords(query.text))
            sought.push_back(std::move(word));
        return;
    case QueryNode::Kind::Prefix:
        sought.push_back(QueryWords(query.text).at(0) + "*");
        return;
    case QueryNode::Kind::Not:
        SoughtWords(query.children[0], sought);
        return;
    default:
        for (const QueryNode& child : query.children)
            SoughtWords(child, sought);
    }
}

bool IsSought(const std::string& word, const std::vector<std::string>& sought) {
    return std::any_of(
        sought.begin(), sought.end(),
        [&](const std::string& s) {
            return s.ends_with('*') ? word.starts_with(std::string_view(s).substr(0, s.size() - 1))
                                    : word == s;
        });
}

} // namespace

std::vector<std::string> QueryWords(const std::string& text) {
    std::vector<std::string> words;
    ForEachWord(text, [&](std::string_view folded, size_t, size_t) {
        words.emplace_back(folded);
        return true;
    });
    return words;
}

bool PageMatches(const QueryNode& query, std::string_view text) {
    return Matches(query, PageWords(text));
}

std::string MarkedPassage(const QueryNode& query, std::string_view text, size_t words) {
    std::vector<PageWord> page = PageWords(text);
    if (page.empty())
        return {};
    std::vector<std::string> sought;
    SoughtWords(query, sought);
    std::vector<bool> marked(page.size());
    for (size_t i = 0; i < page.size(); ++i)
        marked[i] = IsSought(page[i].folded, sought);
    // The window of `words` words that holds the most marked ones, earliest first.
    size_t span = std::min(words, page.size());
    size_t best = 0, bestCount = 0, count = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        count += marked[i];
        if (i >= span)
            count -= marked[i - span];
        if (i + 1 >= span && count > bestCount) {
            bestCount = count;
            best = i + 1 - span;
        }
    }
    size_t last = best + span - 1;
    std::string passage = best > 0 ? "…" : "";
    size_t at = page[best].start;
    for (size_t i = best; i <= last; ++i) {
        passage += text.substr(at, page[i].start - at);
        std::string_view word = text.substr(page[i].start, page[i].end - page[i].start);
        passage += marked[i] ? HitStart + std::string(word) + HitEnd : std::string(word);
        at = page[i].end;
    }
    return passage + (last + 1 < page.size() ? "…" : "");
}

} // namespace archive
