#pragma once

// The query language of the archive search, parsed once and rendered for
// each store: words, "quoted phrases", prefixes (statem*), AND, OR and NOT
// (upper case, as operators; in lower case they are words) and parentheses.
// Words side by side must all be on the page. NOT binds tighter than AND,
// AND tighter than OR; NOT takes away from what stands before it
// ("invoice NOT paid"), so a query cannot be only NOT.

#include <stdexcept>
#include <string>
#include <vector>

namespace archive {

// A query that cannot be parsed; what() says why in words.
class QueryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct QueryNode {
    enum class Kind { Word, Phrase, Prefix, And, Or, Not };
    Kind kind = Kind::Word;
    // Word, Phrase, Prefix: the text as typed (UTF-8, the prefix without its
    // star); the stores fold it as they fold the pages.
    std::string text;
    // And, Or: two or more; Not: what to keep, then what to take away.
    std::vector<QueryNode> children;
};

// Raises QueryError for a malformed query.
QueryNode ParseSearchQuery(const std::string& query);

} // namespace archive
