#pragma once

// A parsed query read against one page's text with the index's own words
// (archive/word_tokens.h), as the stores read it: a word is on the page when
// one of its words is; a word that holds several (Fortaleza/CE, 12/07/2015)
// and a quoted phrase are there when their words stand in a row; a prefix
// matches the words it starts. Used where a store cannot answer exactly on
// its own, and to cut the passage a hit shows.

#include "archive/search_query.h"

#include <string>
#include <string_view>
#include <vector>

namespace archive {

// The folded words of a query's word, phrase or prefix, in order.
std::vector<std::string> QueryWords(const std::string& text);

bool PageMatches(const QueryNode& query, std::string_view text);

// A passage of about `words` words of text around the words the query looks
// for (those it does not take away with NOT), each marked with HitStart and
// HitEnd, and "…" where the text is cut.
std::string MarkedPassage(const QueryNode& query, std::string_view text, size_t words = 16);

// A query with its words folded once, to read against many pages.
class PageQuery {
public:
    explicit PageQuery(const QueryNode& query);

    // Whether the page text answers the query; reads the page only as far
    // as it must.
    bool Matches(std::string_view text) const;
    // Whether the query has a phrase of two words or more anywhere in it.
    bool HasPhrase() const;
    // Whether a page whose pairs of words side by side are those of
    // archive/pair_filter.h's filter may answer the query: false only when
    // it cannot (a phrase it needs is not there).
    bool MayMatch(std::string_view pairFilter) const;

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

    Node Compile(const QueryNode& query);
    bool Evaluate(const Node& node, const std::vector<bool>& found) const;
    bool MayHold(const Node& node, std::string_view pairFilter) const;

    std::vector<Term> m_terms;
    size_t m_longest = 1;     // words in the longest term
    bool m_takesAway = false; // whether the query has a NOT
    Node m_root;
};

} // namespace archive
