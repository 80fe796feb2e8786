#pragma once

// A parsed query checked against one page's words, for stores that keep the
// page text but not the words' positions: which pages a phrase is really on
// (the index finds the pages with all its words), and where on the page the
// query's words, phrases and prefixes stand, for snippets.

#include "archive/search_query.h"

#include <string>
#include <string_view>
#include <vector>

namespace archive {

struct PageWord {
    std::string folded;
    size_t start; // byte range in the page text
    size_t end;
};

std::vector<PageWord> PageWords(std::string_view text);

// A query with its words folded once, to check against many pages.
class PageQuery {
public:
    explicit PageQuery(const QueryNode& query);

    // Whether the page text answers the query (phrases as phrases); reads
    // the page only as far as it must.
    bool Matches(std::string_view text) const;
    // Whether the query has a phrase of two words or more anywhere in it.
    bool HasPhrase() const;
    // Whether a page whose pairs of words side by side are those of
    // archive/pair_filter.h's filter may answer the query: false only when
    // it cannot (a phrase it needs is not there).
    bool MayMatch(std::string_view pairFilter) const;

    struct Found {
        size_t first; // index in the page's words
        size_t count;
        size_t term; // which of the query's words, phrases and prefixes
    };
    // Each place the page holds one of the query's words, phrases or
    // prefixes (not of what it takes away with NOT), in page order.
    std::vector<Found> FindAll(const std::vector<PageWord>& words) const;

private:
    struct Term {
        std::vector<std::string> words;
        bool prefix = false;
    };
    struct Node {
        QueryNode::Kind kind;
        size_t term = 0;            // Word, Phrase, Prefix
        std::vector<Node> children; // And, Or, Not
    };

    Node Compile(const QueryNode& query, bool wanted);
    bool At(const std::vector<PageWord>& words, size_t at, const Term& term) const;
    bool Evaluate(const Node& node, const std::vector<bool>& found) const;
    bool MayHold(const Node& node, std::string_view pairFilter) const;

    std::vector<Term> m_terms;
    std::vector<bool> m_wanted; // by term: found for snippets
    size_t m_longest = 1;       // words in the longest term
    bool m_takesAway = false;   // whether the query has a NOT
    Node m_root;
};

} // namespace archive
